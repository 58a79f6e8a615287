#pragma once
// The pixels per inch a window is drawn at, and the window layout's sizes, which are pixels at
// 96 per inch, scaled to it as Windows scales its own (MulDiv, halves rounded away from zero).
// The functions that tell a window's or a monitor's own DPI came with Windows 8.1 and 10: they
// are looked up at run time, so that the program still starts on Windows 7, where the system's
// DPI stands in for every window's.

#include <windows.h>

class Dpi {
public:
    static constexpr int kLayout = USER_DEFAULT_SCREEN_DPI;

    constexpr Dpi() = default;
    // Anything but a positive value is taken for the layout's own.
    constexpr explicit Dpi(int dotsPerInch) : value_(dotsPerInch > 0 ? dotsPerInch : kLayout) {}

    // The DPI window is drawn at: its own (Windows 10), its monitor's (8.1), else the system's.
    static Dpi ofWindow(HWND window);
    // The DPI of the monitor at point, for a window about to be made there.
    static Dpi atPoint(POINT point);
    // The DPI of the monitor in the middle of the whole desktop, where the program's windows
    // open.
    static Dpi atDesktopMiddle();
    // The DPI that WM_DPICHANGED announces.
    static Dpi ofDpiChanged(WPARAM wParam) { return Dpi(HIWORD(wParam)); }

    int value() const { return value_; }
    int scale(int pixels) const { return MulDiv(pixels, value_, kLayout); }
    // A layout rectangle: its place and its size are each scaled.
    RECT scale(int left, int top, int width, int height) const;
    RECT scale(const RECT& layout) const;
    // The outer size of a top-level window whose client area has the given size at this DPI.
    SIZE windowSize(SIZE client, DWORD style, DWORD extendedStyle) const;

    bool operator==(const Dpi&) const = default;

private:
    int value_ = kLayout;
};

// The whole desktop spans every monitor; its size counts from the primary monitor's origin.
SIZE desktopSize();

// For WM_DPICHANGED: the window takes the rectangle that Windows suggests for the new DPI.
void takeSuggestedRect(HWND window, const RECT& suggested);

// For a top-level window's WM_NCCREATE: Windows 10 1607, which knows per-monitor awareness only
// in its first form, scales a window's title bar and frame only when asked here. Later versions
// scale them anyway, and earlier ones scale none.
void enableNonClientDpiScaling(HWND window);
