#pragma once
// A panel with a raised one-pixel border in the colour of button faces. An owner-drawn child
// draws itself: the panel hands WM_DRAWITEM back to it as kReflectedDrawItem.

#include <windows.h>

// Sent to an owner-drawn control with its parent's WM_DRAWITEM parameters.
constexpr UINT kReflectedDrawItem = WM_APP + 1;

namespace panel {

void registerClass(HINSTANCE instance);
HWND create(HWND parent, int id);
// The area inside the border, in the panel's client coordinates.
RECT inside(HWND panel);

}  // namespace panel
