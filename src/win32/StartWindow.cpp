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

// Client pixels at 96 DPI: the line takes two lines, wide enough for a host name of 30
// characters.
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
    registerWindowClass(instance, kClassName, windowProc,
                        {.programIcon = true, .buttonFace = true});
}

StartWindow::StartWindow(const FontFacts& font, const StartPicture& first,
                         std::function<void()> stop)
    : fontFacts_(font), dpi_(Dpi::atDesktopMiddle()), font_(font, dpi_), stop_(std::move(stop)) {
    try {
        createWindow();
        createControls();
    } catch (...) {
        if (hwnd_) DestroyWindow(hwnd_);
        throw;
    }
    layOut();
    setPicture(first);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

StartWindow::~StartWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void StartWindow::createWindow() {
    const SIZE outer = dpi_.windowSize({dpi_.scale(kClientWidth), dpi_.scale(kClientHeight)},
                                       kStyle, kExtendedStyle);
    const SIZE desktop = desktopSize();
    const Offset place = centredOffset({desktop.cx, desktop.cy}, {outer.cx, outer.cy});
    hwnd_ = orLastError(CreateWindowExA(kExtendedStyle, kClassName, applicationTitle().c_str(),
                                        kStyle, place.x, place.y, outer.cx, outer.cy, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
    attachWindowObject(hwnd_, this);
    // Set on the window, where the task bar and the Alt+Tab switcher look first.
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// SS_NOPREFIX: a host's & is shown, not taken for an access key. Placed by layOut.
void StartWindow::createControls() {
    message_ = orLastError(
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFT, 0, 0, 0, 0,
                        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMessage)),
                        GetModuleHandleA(nullptr), nullptr));
    stopButton_ =
        SpeedButton::create(hwnd_, kStop, ansiCaption(kStartWindow.stopButton), {}, font_.handle());
}

void StartWindow::layOut() {
    for (const auto& [control, layout] :
         {std::pair{message_, kMessageRect}, {stopButton_, kStopRect}}) {
        const RECT bounds = dpi_.scale(layout);
        MoveWindow(control, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.handle()), TRUE);
    }
}

void StartWindow::setPicture(const StartPicture& picture) {
    if (hwnd_) SetWindowTextA(message_, picture.message.c_str());
}

LRESULT CALLBACK StartWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeToWindowObject(hwnd, message, wParam, lParam, &StartWindow::dispatch,
                               &StartWindow::forgetWindow);
}

void StartWindow::forgetWindow() noexcept { hwnd_ = nullptr; }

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
        case WM_DPICHANGED:
            onDpiChanged(Dpi::ofDpiChanged(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

// Moved to a monitor of another DPI: the rectangle that Windows suggests, and a font made for it.
void StartWindow::onDpiChanged(Dpi dpi, const RECT& suggested) {
    dpi_ = dpi;
    const ScaledFont old = std::exchange(font_, ScaledFont(fontFacts_, dpi_));
    takeSuggestedRect(hwnd_, suggested);
    layOut();
}
