#pragma once
// The Win32 application: COM on the main thread for as long as it lives, the program's
// Application with the system's message box as its error box, the application window and the
// message loop.
//
// The application window is a zero-size window titled with the application title that owns the
// main window: the task bar shows its one button with that title, and minimising the main
// window minimises it instead.

#include <windows.h>

#include "app/Application.h"

class Win32Application {
public:
    Win32Application();
    ~Win32Application();
    Win32Application(const Win32Application&) = delete;
    Win32Application& operator=(const Win32Application&) = delete;

    Application& application() { return application_; }
    // Creates the application window; throws the system's text when it cannot.
    void createWindow();
    // The owner of the main window.
    HWND handle() const { return hwnd_; }

    // Shows the main window as the program was asked to start: maximised for SW_SHOWMAXIMIZED;
    // for SW_SHOWMINNOACTIVE the application minimised and the window shown when it is
    // restored; else normally.
    void showMainWindow(HWND window, int showCommand);

    // Runs the message loop until the main window is closed; returns the exit code, non-zero
    // when the loop broke.
    int run();

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void forgetWindow() noexcept;
    void showErrorBox(const std::string& title, const std::string& text);
    void minimise();
    void restore();
    void activateMainWindow();

    bool comInitialised_ = false;
    HWND hwnd_ = nullptr;
    HWND mainWindow_ = nullptr;
    Application application_;
};
