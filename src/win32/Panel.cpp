#include "Panel.h"

#include "PaintScope.h"
#include "SystemError.h"
#include "WindowObject.h"
#include "confirm/WindowLayout.h"

namespace panel {
namespace {

constexpr const char* kClassName = "TPanel";

// The border's width is kept in the panel's window data; none set is the layout's own.
int borderOf(HWND panel) {
    const auto width = static_cast<int>(GetWindowLongPtrA(panel, GWLP_USERDATA));
    return width > 0 ? width : kWindow.panelBorder;
}

// A border wider than a pixel, at a higher DPI, is the one-pixel edge drawn once a pixel.
void onPaint(HWND hwnd, HDC dc) {
    RECT bounds;
    GetClientRect(hwnd, &bounds);
    for (int i = borderOf(hwnd); i > 0; --i) {
        DrawEdge(dc, &bounds, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
}

LRESULT dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintWindow(hwnd, [hwnd](HDC dc) { onPaint(hwnd, dc); });
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            return SendMessageA(item->hwndItem, kReflectedDrawItem, wParam, lParam);
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchGuarded([&] { return dispatch(hwnd, message, wParam, lParam); }, 0);
}

}  // namespace

void registerClass(HINSTANCE instance) {
    registerWindowClass(instance, kClassName, windowProc,
                        {.style = CS_HREDRAW | CS_VREDRAW, .buttonFace = true});
}

HWND create(HWND parent, int id) {
    return orLastError(CreateWindowExA(
        0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
}

void setBorder(HWND panel, int width) {
    if (borderOf(panel) == width) return;
    SetWindowLongPtrA(panel, GWLP_USERDATA, width);
    InvalidateRect(panel, nullptr, TRUE);
}

RECT inside(HWND panel) {
    RECT bounds;
    GetClientRect(panel, &bounds);
    const int border = borderOf(panel);
    InflateRect(&bounds, -border, -border);
    return bounds;
}

}  // namespace panel
