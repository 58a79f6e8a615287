#pragma once
// The start window: shown on its own while the start-up waits on the database, before the main
// window opens; the application's title and icon, the line saying what it waits for, and the
// stop button. Escape and its close box press the stop button. It only shows the pictures it is
// given: what they mean is decided by the toolkit-free core (Progress.h). Drawn at the DPI of
// the monitor it stands on.

#include <windows.h>

#include <functional>

#include "Dpi.h"
#include "ScaledFont.h"
#include "confirm/FormView.h"
#include "confirm/WindowLayout.h"

class StartWindow {
public:
    static void registerClass(HINSTANCE instance);

    // Opens in the middle of the desktop, showing first, in the font font describes. stop is
    // called inside the window's message, for the button, Escape and the close box. Throws the
    // system's text when a window cannot be created, and leaves none.
    StartWindow(const FontFacts& font, const StartPicture& first, std::function<void()> stop);
    ~StartWindow();
    StartWindow(const StartWindow&) = delete;
    StartWindow& operator=(const StartWindow&) = delete;

    void setPicture(const StartPicture& picture);

    HWND handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void forgetWindow() noexcept;

    void createWindow();
    void createControls();
    void layOut();
    void onDpiChanged(Dpi dpi, const RECT& suggested);

    const FontFacts& fontFacts_;
    Dpi dpi_;
    ScaledFont font_;
    std::function<void()> stop_;
    HWND hwnd_ = nullptr;
    HWND message_ = nullptr;
    HWND stopButton_ = nullptr;
};
