#include "Win32Application.h"

#include <objbase.h>

Win32Application::Win32Application()
    : comInitialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))),
      application_([this](const std::string& title, const std::string& text) {
          showErrorBox(title, text);
      }) {}

Win32Application::~Win32Application() {
    if (comInitialised_) CoUninitialize();
}

int Win32Application::run() {
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0 && got != -1) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return got == -1 ? 0 : static_cast<int>(message.wParam);
}

// Before the window is on the screen the box has no owner, so that it gets a task-bar button
// of its own and can be found.
void Win32Application::showErrorBox(const std::string& title, const std::string& text) const {
    const HWND owner = mainWindow_ && IsWindowVisible(mainWindow_) ? mainWindow_ : nullptr;
    MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}
