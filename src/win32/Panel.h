#pragma once
// A panel with a raised border in the colour of button faces, one pixel wide unless set. An
// owner-drawn child draws itself: the panel hands WM_DRAWITEM back to it as kReflectedDrawItem.

#include <windows.h>

// Sent to an owner-drawn control with its parent's WM_DRAWITEM parameters.
constexpr UINT kReflectedDrawItem = WM_APP + 1;

namespace panel {

void registerClass(HINSTANCE instance);
HWND create(HWND parent, int id);
// The border's width in pixels, as the layout's is scaled to the window's DPI.
void setBorder(HWND panel, int width);
// The area inside the border, in the panel's client coordinates.
RECT inside(HWND panel);

}  // namespace panel
