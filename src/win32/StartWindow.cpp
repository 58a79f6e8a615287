#include "StartWindow.h"

#include <string>
#include <utility>

#include "SpeedButton.h"
#include "SystemError.h"
#include "Text.h"
#include "WindowObject.h"
#include "app/Application.h"
#include "confirm/Placement.h"
#include "confirm/Progress.h"

namespace {

constexpr const char* kClassName = "TStartWindow";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
// Its own task-bar button: the program's only sign of life until the main window opens.
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;

enum ControlId { kStop = 1, kMessage };

// Client pixels: the line takes two lines, wide enough for a host name of 30 characters.
constexpr int kClientWidth = 320;
constexpr int kMargin = 10;
constexpr int kLineHeight = 16;
constexpr RECT kMessageRect{kMargin, kMargin, kClientWidth - kMargin, kMargin + 2 * kLineHeight};
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = kMessageRect.bottom + 8;
constexpr RECT kStopRect{kClientWidth - kMargin - kButtonWidth, kButtonTop, kClientWidth - kMargin,
                         kButtonTop + kButtonHeight};
constexpr int kClientHeight = kButtonTop + kButtonHeight + kMargin;

std::string applicationTitle() {
    const Application* application = Application::instance();
    return application ? application->title() : std::string();
}

}  // namespace

void StartWindow::registerClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    registerWindowClass(windowClass);
}

StartWindow::StartWindow(HFONT font, const StartPicture& first, std::function<void()> stop)
    : font_(font), stop_(std::move(stop)) {
    try {
        createWindow();
        createControls();
    } catch (...) {
        if (hwnd_) DestroyWindow(hwnd_);
        throw;
    }
    setPicture(first);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

StartWindow::~StartWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void StartWindow::createWindow() {
    RECT bounds{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&bounds, kStyle, FALSE, kExtendedStyle);
    const Extent outer{bounds.right - bounds.left, bounds.bottom - bounds.top};
    const Offset place = centredOffset(
        {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}, outer);
    hwnd_ = orLastError(CreateWindowExA(kExtendedStyle, kClassName, applicationTitle().c_str(),
                                        kStyle, place.x, place.y, outer.width, outer.height,
                                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    attachWindowObject(hwnd_, this);
    // Set on the window, where the task bar and the Alt+Tab switcher look first.
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// SS_NOPREFIX: a host's & is shown, not taken for an access key.
void StartWindow::createControls() {
    const RECT& r = kMessageRect;
    message = orLastError(CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFT, r.left, r.top,
        r.right - r.left, r.bottom - r.top, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessage)), GetModuleHandleA(nullptr),
        nullptr));
    SendMessageA(message, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    stopButton =
        SpeedButton::create(hwnd_, kStop, ansiCaption(kStartWindow.stopButton), kStopRect, font_);
}

void StartWindow::setPicture(const StartPicture& picture) {
    if (hwnd_) SetWindowTextA(message, picture.message.c_str());
}

LRESULT CALLBACK StartWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    StartWindow* window = windowObject<StartWindow>(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        attachWindowObject<StartWindow>(hwnd, nullptr);
        window->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return window->dispatch(message, wParam, lParam); }, 0);
}

LRESULT StartWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kStop) stop_();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) stop_();
            return 0;
        case WM_CLOSE:
            stop_();
            return 0;
        case WM_ACTIVATE:
            // The buttons never take the focus: keys come to the window itself.
            if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd_);
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}
