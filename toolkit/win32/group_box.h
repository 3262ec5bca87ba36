#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace toolkit::win32 {

// The window style that makes a frame a native group box: accessibility
// tools then find it as a grouping named by its caption, through the
// system's own object for the box. Made in row order, each box comes before
// its own controls in z-order, as in a dialog template, so that a screen
// reader walking back from a control meets the control's own frame first.
inline constexpr DWORD kGroupBoxStyle = BS_GROUPBOX;

// The places of the windows after a group box in z-order, in the box's
// client coordinates.
using LaterPlaces = std::function<std::vector<RECT>()>;

// Draws the group box as the classic etched frame under any visual style.
void drawClassic(HWND box);

// A group box's message, through the button class's procedure: the box
// fills its background and draws its border and caption only where none of
// the later places lies. Its controls show themselves, and a frame described
// later shows in front of it.
LRESULT groupBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC buttonProc,
                        const LaterPlaces& later);

}  // namespace toolkit::win32
