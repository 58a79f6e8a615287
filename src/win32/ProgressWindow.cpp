#include "ProgressWindow.h"

#include <string>
#include <utility>

#include "PaintScope.h"
#include "SpeedButton.h"
#include "SystemError.h"
#include "Text.h"
#include "WindowObject.h"
#include "confirm/Progress.h"

namespace {

constexpr const char* kClassName = "TProgressWindow";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_BORDER;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME;

enum ControlId { kStop = 1, kEnd, kCaption, kCount, kMessage };

// Client pixels: the message line takes two lines, blank or not, so that the window keeps its
// size; it is wide enough for a bill id of 20 characters.
constexpr int kClientWidth = 300;
constexpr int kMargin = 10;
constexpr int kLineHeight = 16;
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
constexpr RECT kCaptionRect{kMargin, 8, kMargin + kInnerWidth / 2, 8 + kLineHeight};
constexpr RECT kCountRect{kCaptionRect.right, 8, kMargin + kInnerWidth, 8 + kLineHeight};
constexpr RECT kBarRect{kMargin, 30, kMargin + kInnerWidth, 30 + kLineHeight};
constexpr RECT kMessageRect{kMargin, 52, kMargin + kInnerWidth, 52 + 2 * kLineHeight};
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = kMessageRect.bottom + 6;
constexpr RECT kStopRect{kClientWidth - kMargin - kButtonWidth, kButtonTop, kClientWidth - kMargin,
                         kButtonTop + kButtonHeight};
constexpr RECT kEndRect{kStopRect.left - 8 - kButtonWidth, kButtonTop, kStopRect.left - 8,
                        kButtonTop + kButtonHeight};
constexpr int kClientHeight = kButtonTop + kButtonHeight + kMargin;

// SS_NOPREFIX: a bill id's & is shown, not taken for an access key.
HWND createText(HWND parent, int id, DWORD align, const RECT& bounds, HFONT font) {
    HWND text = orLastError(CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return text;
}

// Set only when it differs: a static control repaints whenever its text is set.
void setText(HWND control, const std::string& text) {
    char shown[256] = "";
    GetWindowTextA(control, shown, sizeof shown);
    if (text != shown) SetWindowTextA(control, text.c_str());
}

}  // namespace

void ProgressWindow::registerClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    registerWindowClass(windowClass);
}

ProgressWindow::ProgressWindow(HWND owner, HFONT font, const ProgressPicture& first,
                               ProgressActions actions)
    : font_(font), actions_(std::move(actions)) {
    try {
        createWindow(owner);
        createControls();
    } catch (...) {
        if (hwnd_) DestroyWindow(hwnd_);
        throw;
    }
    setPicture(first);
    ShowWindow(hwnd_, SW_SHOW);
}

ProgressWindow::~ProgressWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// Titled as its owner, as a dialog of the program is.
void ProgressWindow::createWindow(HWND owner) {
    RECT bounds{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&bounds, kStyle, FALSE, kExtendedStyle);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    RECT ownerBounds;
    GetWindowRect(owner, &ownerBounds);
    char caption[128] = "";
    GetWindowTextA(owner, caption, sizeof caption);
    hwnd_ =
        orLastError(CreateWindowExA(kExtendedStyle, kClassName, caption, kStyle,
                                    (ownerBounds.left + ownerBounds.right - width) / 2,
                                    (ownerBounds.top + ownerBounds.bottom - height) / 2, width,
                                    height, owner, nullptr, GetModuleHandleA(nullptr), nullptr));
    attachWindowObject(hwnd_, this);
}

void ProgressWindow::createControls() {
    const HWND caption = createText(hwnd_, kCaption, SS_LEFT, kCaptionRect, font_);
    SetWindowTextA(caption, ansiCaption(kProgressWindow.caption).c_str());
    count = createText(hwnd_, kCount, SS_RIGHT, kCountRect, font_);
    message = createText(hwnd_, kMessage, SS_LEFT, kMessageRect, font_);
    end = SpeedButton::create(hwnd_, kEnd, ansiCaption(kProgressWindow.endButton), kEndRect, font_);
    ShowWindow(end, SW_HIDE);
    stop = SpeedButton::create(hwnd_, kStop, ansiCaption(kProgressWindow.stopButton), kStopRect,
                               font_);
}

void ProgressWindow::setPicture(const ProgressPicture& picture) {
    if (!hwnd_) return;
    setText(count, std::to_string(picture.done) + " / " + std::to_string(picture.total));
    setText(message, picture.message);
    EnableWindow(stop, picture.canStop);
    ShowWindow(end, picture.offerEnd ? SW_SHOWNA : SW_HIDE);
    if (picture.done == done_ && picture.total == total_) return;
    done_ = picture.done;
    total_ = picture.total;
    InvalidateRect(hwnd_, &kBarRect, TRUE);
}

LRESULT CALLBACK ProgressWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressWindow* window = windowObject<ProgressWindow>(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        attachWindowObject<ProgressWindow>(hwnd, nullptr);
        window->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return window->dispatch(message, wParam, lParam); }, 0);
}

LRESULT ProgressWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintWindow(hwnd_, [this](HDC dc) { onPaint(dc); });
            return 0;
        case WM_COMMAND:
            onCommand(LOWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            onKeyDown(wParam);
            return 0;
        case WM_SETCURSOR:
            // It shows only while a run is on: the busy pointer, its buttons included.
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        case WM_CLOSE:
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

void ProgressWindow::onPaint(HDC dc) {
    RECT bar = kBarRect;
    DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (total_ <= 0) return;
    bar.right = bar.left + MulDiv(bar.right - bar.left, done_, total_);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void ProgressWindow::onCommand(int id) {
    if (id == kStop) actions_.stop();
    if (id == kEnd) actions_.end();
}

// Escape presses the stop button, and like a press does nothing while the button is dead.
void ProgressWindow::onKeyDown(WPARAM key) {
    if (key == VK_ESCAPE && IsWindowEnabled(stop)) actions_.stop();
}
