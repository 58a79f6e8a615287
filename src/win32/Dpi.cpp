#include "Dpi.h"

#include <shellscalingapi.h>

namespace {

// Each pointer has the type the SDK declares, which carries the system's calling convention.
template <typename Function>
Function* lookUp(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HMODULE user32() { return GetModuleHandleA("user32.dll"); }

// Windows 8.1 on; from the system's folder alone, loaded once and kept.
HMODULE shcore() {
    static const HMODULE module =
        LoadLibraryExA("shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

Dpi systemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return Dpi(dpi);
}

Dpi ofMonitor(HMONITOR monitor) {
    static const auto getDpiForMonitor =
        lookUp<decltype(GetDpiForMonitor)>(shcore(), "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    if (!getDpiForMonitor || !monitor ||
        FAILED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)))
        return systemDpi();
    return Dpi(static_cast<int>(y));
}

}  // namespace

Dpi Dpi::ofWindow(HWND window) {
    static const auto getDpiForWindow =
        lookUp<decltype(GetDpiForWindow)>(user32(), "GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window)) return Dpi(static_cast<int>(dpi));
    }
    return ofMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

Dpi Dpi::atPoint(POINT point) {
    return ofMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY));
}

RECT Dpi::scale(int left, int top, int width, int height) const {
    const int x = scale(left);
    const int y = scale(top);
    return {x, y, x + scale(width), y + scale(height)};
}

RECT Dpi::scale(const RECT& layout) const {
    return scale(layout.left, layout.top, layout.right - layout.left, layout.bottom - layout.top);
}

SIZE Dpi::windowSize(SIZE client, DWORD style, DWORD extendedStyle) const {
    static const auto adjustForDpi =
        lookUp<decltype(AdjustWindowRectExForDpi)>(user32(), "AdjustWindowRectExForDpi");
    RECT bounds{0, 0, client.cx, client.cy};
    if (!adjustForDpi ||
        !adjustForDpi(&bounds, style, FALSE, extendedStyle, static_cast<UINT>(value_))) {
        bounds = {0, 0, client.cx, client.cy};
        AdjustWindowRectEx(&bounds, style, FALSE, extendedStyle);
    }
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void enableNonClientDpiScaling(HWND window) {
    static const auto enable =
        lookUp<decltype(EnableNonClientDpiScaling)>(user32(), "EnableNonClientDpiScaling");
    if (enable) enable(window);
}

SIZE desktopSize() {
    return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Dpi Dpi::atDesktopMiddle() {
    const SIZE desktop = desktopSize();
    return atPoint({desktop.cx / 2, desktop.cy / 2});
}

void takeSuggestedRect(HWND window, const RECT& suggested) {
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
