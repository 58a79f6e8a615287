#include "Panel.h"

#include "PaintScope.h"
#include "SystemError.h"
#include "WindowObject.h"
#include "confirm/WindowLayout.h"

namespace panel {
namespace {

constexpr const char* kClassName = "TPanel";

void onPaint(HWND hwnd, HDC dc) {
    RECT bounds;
    GetClientRect(hwnd, &bounds);
    DrawEdge(dc, &bounds, BDR_RAISEDINNER, BF_RECT);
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
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    registerWindowClass(windowClass);
}

HWND create(HWND parent, int id) {
    return orLastError(CreateWindowExA(
        0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
}

RECT inside(HWND panel) {
    RECT bounds;
    GetClientRect(panel, &bounds);
    InflateRect(&bounds, -kWindow.panelBorder, -kWindow.panelBorder);
    return bounds;
}

}  // namespace panel
