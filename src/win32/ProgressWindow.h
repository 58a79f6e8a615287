#pragma once
// The progress window of a write-back: "確認中…", done of total, a bar, the message line, the
// stop button and, when offered, the button that ends the program; a small popup owned by the
// window it belongs to, which the front end keeps disabled for the whole run. Escape presses the
// stop button; its close does nothing. It only shows the pictures it is given: what they mean is
// decided by the toolkit-free core (Progress.h). Its layout is scaled to the DPI of its owner's
// monitor, and laid out anew with a font made for another when it moves to one.

#include <windows.h>

#include <functional>

#include "Dpi.h"
#include "ScaledFont.h"
#include "confirm/FormView.h"
#include "confirm/WindowLayout.h"

// The progress window's client area, in pixels at 96 DPI. The message line takes two lines,
// blank or not, so that the window keeps its size; it is wide enough for a bill id of 20
// characters.
struct ProgressLayout {
    static constexpr int kClientWidth = 300;
    static constexpr int kMargin = 10;
    static constexpr int kLineHeight = 16;
    static constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 25;

    static constexpr RECT kCaption{kMargin, 8, kMargin + kInnerWidth / 2, 8 + kLineHeight};
    static constexpr RECT kCount{kCaption.right, 8, kMargin + kInnerWidth, 8 + kLineHeight};
    static constexpr RECT kBar{kMargin, 30, kMargin + kInnerWidth, 30 + kLineHeight};
    static constexpr RECT kMessage{kMargin, 52, kMargin + kInnerWidth, 52 + 2 * kLineHeight};
    static constexpr int kButtonTop = kMessage.bottom + 6;
    static constexpr RECT kStop{kClientWidth - kMargin - kButtonWidth, kButtonTop,
                                kClientWidth - kMargin, kButtonTop + kButtonHeight};
    static constexpr RECT kEnd{kStop.left - 8 - kButtonWidth, kButtonTop, kStop.left - 8,
                               kButtonTop + kButtonHeight};
    static constexpr int kClientHeight = kButtonTop + kButtonHeight + kMargin;
};

// What the buttons do; each is called inside the window's message, through the application's
// catch point.
struct ProgressActions {
    std::function<void()> stop;
    std::function<void()> end;
};

class ProgressWindow {
public:
    static void registerClass(HINSTANCE instance);

    // Opens over owner, centred on it, showing first in font, one of the window table's. Throws
    // the system's text when a window cannot be created, and leaves none.
    ProgressWindow(HWND owner, const FontFacts& font, const ProgressPicture& first,
                   ProgressActions actions);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setPicture(const ProgressPicture& picture);

    // Null once the window has gone with its owner.
    HWND handle() const { return hwnd_; }
    HWND caption = nullptr;
    HWND count = nullptr;
    HWND message = nullptr;
    HWND stop = nullptr;
    HWND end = nullptr;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void forgetWindow() noexcept;

    void createWindow(HWND owner);
    void createControls();
    void layOut();
    void onDpiChanged(Dpi dpi, const RECT& suggested);
    void onPaint(HDC dc);
    void onCommand(int id);
    void onKeyDown(WPARAM key);

    const FontFacts& fontFacts_;
    Dpi dpi_;
    ScaledFont font_;
    ProgressActions actions_;
    HWND hwnd_ = nullptr;
    int done_ = 0;
    int total_ = 0;
};
