#pragma once
// A push button that never takes the focus: it is pressed by the left mouse button alone and
// clicked when the button is released over it, then tells its top-level window by WM_COMMAND
// with its id. No keyboard reaches it, so it can be no default button and has no access key.
// Disabled, it shows dead and takes no press. WM_SETFONT changes its font, as a control's.

#include <windows.h>

#include <string>

class SpeedButton {
public:
    // Registers the window class once per process.
    static void registerClass(HINSTANCE instance);
    // caption: ANSI text; font: not owned, outlives the button.
    static HWND create(HWND parent, int id, const std::string& caption, RECT bounds, HFONT font);

private:
    explicit SpeedButton(HFONT font) : font_(font) {}
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void onPaint(HWND hwnd, HDC dc);
    void onButtonDown(HWND hwnd);
    void onMouseMove(HWND hwnd, POINT at);
    void onButtonUp(HWND hwnd, POINT at);
    void onCaptureLost(HWND hwnd);
    void setPressed(HWND hwnd, bool pressed);

    HFONT font_;
    bool tracking_ = false;
    bool pressed_ = false;
};
