#pragma once
// One WM_PAINT's BeginPaint and EndPaint, paired however the painting ends. A failure while
// painting is dropped rather than shown: an error box opened inside WM_PAINT would be painted
// over by the paints it causes, and open again with each. The next paint tries again.

#include <windows.h>

class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~PaintScope() { EndPaint(hwnd_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Answers WM_PAINT for hwnd with paint(dc); nothing paint throws leaves it.
template <typename Paint>
void paintWindow(HWND hwnd, Paint&& paint) noexcept {
    try {
        PaintScope scope(hwnd);
        paint(scope.dc());
    } catch (...) {
        // Dropped: see above.
    }
}
