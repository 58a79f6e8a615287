#pragma once
// The progress window of a write-back: "確認中…", done of total, a bar, the message line, the
// stop button and, when offered, the button that ends the program; a small popup owned by the
// window it belongs to, which the front end keeps disabled for the whole run. Escape presses the
// stop button; its close does nothing. It only shows the pictures it is given: what they mean is
// decided by the toolkit-free core (Progress.h).

#include <windows.h>

#include <functional>

#include "confirm/FormView.h"

// What the buttons do; each is called inside the window's message, through the application's
// catch point.
struct ProgressActions {
    std::function<void()> stop;
    std::function<void()> end;
};

class ProgressWindow {
public:
    static void registerClass(HINSTANCE instance);

    // Opens over owner, centred on it, showing first; font is not owned and outlives this.
    // Throws the system's text when a window cannot be created, and leaves none.
    ProgressWindow(HWND owner, HFONT font, const ProgressPicture& first, ProgressActions actions);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setPicture(const ProgressPicture& picture);

    // Null once the window has gone with its owner.
    HWND handle() const { return hwnd_; }
    HWND count = nullptr;
    HWND message = nullptr;
    HWND stop = nullptr;
    HWND end = nullptr;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void createWindow(HWND owner);
    void createControls();
    void onPaint(HDC dc);
    void onCommand(int id);
    void onKeyDown(WPARAM key);

    HFONT font_;
    ProgressActions actions_;
    HWND hwnd_ = nullptr;
    int done_ = 0;
    int total_ = 0;
};
