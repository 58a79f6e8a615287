#include "ProgressWindow.h"

#include <string>

#include "PaintScope.h"
#include "SystemError.h"
#include "Text.h"
#include "WindowObject.h"

namespace {

constexpr const char* kClassName = "TProgressWindow";
constexpr int kWidth = 260;
constexpr int kClientHeight = 56;
constexpr int kMargin = 10;
constexpr int kTextHeight = 16;

void paintRemaining() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
        DispatchMessageA(&message);
    }
}

void dropInput() {
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

}  // namespace

void ProgressWindow::registerClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_WAIT);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    registerWindowClass(windowClass);
}

ProgressWindow::ProgressWindow(HWND owner, HFONT font) : owner_(owner), font_(font) {
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
    RECT bounds{0, 0, kWidth, kClientHeight};
    AdjustWindowRectEx(&bounds, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT ownerBounds;
    GetWindowRect(owner_, &ownerBounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    char caption[128] = "";
    GetWindowTextA(owner_, caption, sizeof caption);
    hwnd_ = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, caption, style,
                            (ownerBounds.left + ownerBounds.right - width) / 2,
                            (ownerBounds.top + ownerBounds.bottom - height) / 2, width, height,
                            owner_, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) return;
    attachWindowObject(hwnd_, this);
    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
}

ProgressWindow::~ProgressWindow() {
    dropInput();
    EnableWindow(owner_, TRUE);
    if (hwnd_) {
        attachWindowObject<ProgressWindow>(hwnd_, nullptr);
        DestroyWindow(hwnd_);
    }
}

void ProgressWindow::setProgress(int done, int total) {
    done_ = done;
    total_ = total;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    paintRemaining();
}

LRESULT CALLBACK ProgressWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressWindow* window = windowObject<ProgressWindow>(hwnd);
    if (!window || message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    paintWindow(hwnd, [window](HDC dc) { window->onPaint(dc); });
    return 0;
}

void ProgressWindow::onPaint(HDC dc) {
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text{kMargin, kMargin / 2, kWidth - kMargin, kMargin / 2 + kTextHeight};
    const std::string caption = ansiCaption("確認中…");
    DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    const std::string count = std::to_string(done_) + " / " + std::to_string(total_);
    DrawTextA(dc, count.data(), static_cast<int>(count.size()), &text,
              DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    RECT bar{kMargin, text.bottom + 8, kWidth - kMargin, kClientHeight - kMargin};
    DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (total_ > 0) {
        bar.right = bar.left + MulDiv(bar.right - bar.left, done_, total_);
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SelectObject(dc, oldFont);
}
