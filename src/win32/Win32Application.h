#pragma once
// The Win32 application: COM on the main thread for as long as it lives, the program's
// Application with the system's message box as its error box, and the message loop.

#include <windows.h>

#include "app/Application.h"

class Win32Application {
public:
    Win32Application();
    ~Win32Application();
    Win32Application(const Win32Application&) = delete;
    Win32Application& operator=(const Win32Application&) = delete;

    Application& application() { return application_; }
    // The window that owns the error boxes once it is on the screen.
    void setMainWindow(HWND window) { mainWindow_ = window; }

    // Runs the message loop until the main window is closed; returns the exit code.
    int run();

private:
    void showErrorBox(const std::string& title, const std::string& text) const;

    bool comInitialised_ = false;
    HWND mainWindow_ = nullptr;
    Application application_;
};
