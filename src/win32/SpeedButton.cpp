#include "SpeedButton.h"

#include <windowsx.h>

#include "PaintScope.h"
#include "SystemError.h"
#include "WindowObject.h"

namespace {

constexpr const char* kClassName = "TSpeedButton";

bool contains(HWND hwnd, POINT at) {
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, at) != FALSE;
}

}  // namespace

void SpeedButton::registerClass(HINSTANCE instance) {
    // No CS_DBLCLKS: the second press of a double click comes as a press, a second click.
    registerWindowClass(instance, kClassName, windowProc, {.style = CS_HREDRAW | CS_VREDRAW});
}

HWND SpeedButton::create(HWND parent, int id, const std::string& caption, RECT bounds, HFONT font) {
    HWND hwnd = orLastError(CreateWindowExA(
        0, kClassName, caption.c_str(), WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
    attachWindowObject(hwnd, new SpeedButton(font));
    return hwnd;
}

LRESULT CALLBACK SpeedButton::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpeedButton* button = windowObject<SpeedButton>(hwnd);
    if (!button) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        attachWindowObject<SpeedButton>(hwnd, nullptr);
        delete button;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return button->dispatch(hwnd, message, wParam, lParam); }, 0);
}

LRESULT SpeedButton::dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_PAINT:
            paintWindow(hwnd, [&](HDC dc) { onPaint(hwnd, dc); });
            return 0;
        case WM_LBUTTONDOWN:
            onButtonDown(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(hwnd, at);
            return 0;
        case WM_LBUTTONUP:
            onButtonUp(hwnd, at);
            return 0;
        case WM_CAPTURECHANGED:
            onCaptureLost(hwnd);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void SpeedButton::onPaint(HWND hwnd, HDC dc) {
    RECT face;
    GetClientRect(hwnd, &face);
    const bool dead = !IsWindowEnabled(hwnd);
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0) | (dead ? DFCS_INACTIVE : 0));
    char caption[64];
    const int length = GetWindowTextA(hwnd, caption, sizeof caption);
    if (pressed_) OffsetRect(&face, 1, 1);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(dead ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextA(dc, caption, length, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void SpeedButton::onButtonDown(HWND hwnd) {
    SetCapture(hwnd);
    tracking_ = true;
    setPressed(hwnd, true);
}

void SpeedButton::onMouseMove(HWND hwnd, POINT at) {
    if (tracking_) setPressed(hwnd, contains(hwnd, at));
}

// The click goes out last: its handler may close the window and this button with it.
void SpeedButton::onButtonUp(HWND hwnd, POINT at) {
    if (!tracking_) return;
    const bool clicked = contains(hwnd, at);
    ReleaseCapture();
    if (!clicked) return;
    const int id = GetDlgCtrlID(hwnd);
    SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

void SpeedButton::onCaptureLost(HWND hwnd) {
    tracking_ = false;
    setPressed(hwnd, false);
}

void SpeedButton::setPressed(HWND hwnd, bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}
