#include "Win32Application.h"

#include <objbase.h>

#include "MessageLoop.h"
#include "SystemError.h"
#include "WindowObject.h"

namespace {

constexpr const char* kClassName = "TApplication";
// Posted on activation: the main window takes it over once the activation is done.
constexpr UINT kActivateMainWindow = WM_APP;
constexpr int kFarOff = -32000;

void registerApplicationClass(HINSTANCE instance, WNDPROC windowProc) {
    registerWindowClass(instance, kClassName, windowProc, {.programIcon = true});
}

}  // namespace

Win32Application::Win32Application()
    : comInitialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))),
      application_([this](const std::string& title, const std::string& text) {
          showErrorBox(title, text);
      }) {}

// Hidden until the first of the main window and the error box shows: a window first shown
// normally may be shown as the launcher asked instead. Far off the desktop, as Windows puts
// minimised windows: Wine gives a window of no size a pixel and a frame on the X screen.
void Win32Application::createWindow() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    registerApplicationClass(instance, windowProc);
    hwnd_ = orLastError(
        CreateWindowExA(0, kClassName, application_.title().c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        kFarOff, kFarOff, 0, 0, nullptr, nullptr, instance, nullptr));
    attachWindowObject(hwnd_, this);
}

Win32Application::~Win32Application() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (comInitialised_) CoUninitialize();
}

void Win32Application::showMainWindow(HWND window, int showCommand) {
    mainWindow_ = window;
    switch (showCommand) {
        case SW_SHOWMINNOACTIVE:
            ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
            return;
        case SW_SHOWMAXIMIZED:
            ShowWindow(mainWindow_, SW_SHOWMAXIMIZED);
            break;
        default:
            ShowWindow(mainWindow_, SW_SHOWNORMAL);
            break;
    }
    UpdateWindow(mainWindow_);
    ShowWindow(hwnd_, SW_SHOWNA);
}

int Win32Application::run() {
    return runMessageLoop([](MSG* message) { return GetMessageA(message, nullptr, 0, 0); });
}

// Owned by the main window once it is on the screen, else by the application window, whose
// task-bar button then leads to the box.
void Win32Application::showErrorBox(const std::string& title, const std::string& text) {
    HWND owner = mainWindow_ && IsWindowVisible(mainWindow_) ? mainWindow_ : hwnd_;
    if (owner == hwnd_ && hwnd_ && !IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNA);
    MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

LRESULT CALLBACK Win32Application::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    return routeToWindowObject(hwnd, message, wParam, lParam, &Win32Application::dispatch,
                               &Win32Application::forgetWindow);
}

void Win32Application::forgetWindow() noexcept { hwnd_ = nullptr; }

LRESULT Win32Application::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    minimise();
                    return 0;
                case SC_RESTORE:
                    restore();
                    return 0;
                case SC_CLOSE:
                    if (mainWindow_) PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
                    return 0;
                default:
                    return DefWindowProcA(hwnd_, message, wParam, lParam);
            }
        case WM_CLOSE:
            if (mainWindow_) PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                PostMessageA(hwnd_, kActivateMainWindow, 0, 0);
            }
            return 0;
        case kActivateMainWindow:
            activateMainWindow();
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

// The main window goes with the application's button: hidden while it is minimised.
void Win32Application::minimise() {
    if (mainWindow_ && IsWindowVisible(mainWindow_)) ShowWindow(mainWindow_, SW_HIDE);
    ShowWindow(hwnd_, SW_MINIMIZE);
}

// Shown again in the state it was hidden in, maximised or not.
void Win32Application::restore() {
    ShowWindow(hwnd_, SW_RESTORE);
    if (mainWindow_) ShowWindow(mainWindow_, SW_SHOW);
}

// What the task-bar button activates is the main window, or the box it is waiting on.
void Win32Application::activateMainWindow() {
    if (!mainWindow_ || !IsWindowVisible(mainWindow_) || IsIconic(hwnd_)) return;
    if (GetActiveWindow() == hwnd_) SetActiveWindow(GetLastActivePopup(mainWindow_));
}
