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

// SS_NOPREFIX: a bill id's & is shown, not taken for an access key. Placed by layOut.
HWND createText(HWND parent, int id, DWORD align) {
    return orLastError(CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
}

void place(HWND control, const RECT& bounds, HFONT font) {
    MoveWindow(control, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Set only when it differs: a static control repaints whenever its text is set.
void setText(HWND control, const std::string& text) {
    char shown[256] = "";
    GetWindowTextA(control, shown, sizeof shown);
    if (text != shown) SetWindowTextA(control, text.c_str());
}

}  // namespace

void ProgressWindow::registerClass(HINSTANCE instance) {
    registerWindowClass(instance, kClassName, windowProc,
                        {.arrowCursor = false, .buttonFace = true});
}

ProgressWindow::ProgressWindow(HWND owner, const FontFacts& font, const ProgressPicture& first,
                               ProgressActions actions)
    : fontFacts_(font),
      dpi_(Dpi::ofWindow(owner)),
      font_(font, dpi_),
      actions_(std::move(actions)) {
    try {
        createWindow(owner);
        createControls();
        layOut();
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
    const SIZE outer = dpi_.windowSize(
        {dpi_.scale(ProgressLayout::kClientWidth), dpi_.scale(ProgressLayout::kClientHeight)},
        kStyle, kExtendedStyle);
    const int width = outer.cx;
    const int height = outer.cy;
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
    caption = createText(hwnd_, kCaption, SS_LEFT);
    SetWindowTextA(caption, ansiCaption(kProgressWindow.caption).c_str());
    count = createText(hwnd_, kCount, SS_RIGHT);
    message = createText(hwnd_, kMessage, SS_LEFT);
    end = SpeedButton::create(hwnd_, kEnd, ansiCaption(kProgressWindow.endButton), {},
                              font_.handle());
    ShowWindow(end, SW_HIDE);
    stop = SpeedButton::create(hwnd_, kStop, ansiCaption(kProgressWindow.stopButton), {},
                               font_.handle());
}

// Each control where the layout puts it at the window's DPI, in the font made for it.
void ProgressWindow::layOut() {
    const std::pair<HWND, RECT> controls[] = {
        {caption, ProgressLayout::kCaption}, {count, ProgressLayout::kCount},
        {message, ProgressLayout::kMessage}, {end, ProgressLayout::kEnd},
        {stop, ProgressLayout::kStop},
    };
    for (const auto& [control, layout] : controls)
        place(control, dpi_.scale(layout), font_.handle());
    InvalidateRect(hwnd_, nullptr, TRUE);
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
    const RECT bar = dpi_.scale(ProgressLayout::kBar);
    InvalidateRect(hwnd_, &bar, TRUE);
}

LRESULT CALLBACK ProgressWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeToWindowObject(hwnd, message, wParam, lParam, &ProgressWindow::dispatch,
                               &ProgressWindow::forgetWindow);
}

void ProgressWindow::forgetWindow() noexcept { hwnd_ = nullptr; }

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
        case WM_DPICHANGED:
            onDpiChanged(Dpi::ofDpiChanged(wParam), *reinterpret_cast<const RECT*>(lParam));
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

// Moved to a monitor of another DPI: the rectangle that Windows suggests, and a font made for it.
void ProgressWindow::onDpiChanged(Dpi dpi, const RECT& suggested) {
    dpi_ = dpi;
    const ScaledFont old = std::exchange(font_, ScaledFont(fontFacts_, dpi_));
    takeSuggestedRect(hwnd_, suggested);
    layOut();
}

void ProgressWindow::onPaint(HDC dc) {
    RECT bar = dpi_.scale(ProgressLayout::kBar);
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
