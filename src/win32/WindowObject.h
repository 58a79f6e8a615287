#pragma once
// The C++ object behind a window of ours, kept in the window's user data, and the one way a
// window procedure runs its handlers: through the application's catch point, so that nothing
// thrown ever unwinds through the system's frames.

#include <windows.h>

#include "app/Application.h"
#include "win32/Dpi.h"

// The object attached to hwnd, or null before it is attached.
template <typename T>
T* windowObject(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

template <typename T>
void attachWindowObject(HWND hwnd, T* object) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}

// Runs dispatch for one message; a failure is shown in the error box and the message answered
// by fallback.
template <typename Dispatch>
LRESULT dispatchGuarded(Dispatch&& dispatch, LRESULT fallback) noexcept {
    LRESULT result = fallback;
    try {
        Application::runHandler([&] { result = dispatch(); });
    } catch (...) {
        // No application to show it: the message is dropped.
    }
    return result;
}

// The window procedure's body for a window whose object is a T: dispatch answers each message,
// guarded, once the object is attached; as the window is destroyed the object is detached and
// told by forget, so that nothing reaches it afterwards.
template <typename T>
LRESULT routeToWindowObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT (T::*dispatch)(UINT, WPARAM, LPARAM),
                            void (T::*forget)() noexcept) {
    if (message == WM_NCCREATE) enableNonClientDpiScaling(hwnd);
    T* object = windowObject<T>(hwnd);
    if (!object) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        attachWindowObject<T>(hwnd, nullptr);
        (object->*forget)();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return (object->*dispatch)(message, wParam, lParam); }, 0);
}
