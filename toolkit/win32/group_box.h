#pragma once

#include <windows.h>

#include <string_view>

namespace toolkit::win32 {

// The window style that makes a frame a native group box: accessibility
// tools then find it as a grouping named by its caption, through the
// system's own object for the box. Made in row order, each box comes before
// its own controls in z-order, as in a dialog template, so that a screen
// reader walking back from a control meets the control's own frame first.
inline constexpr DWORD kGroupBoxStyle = BS_GROUPBOX;

// Draws the group box as the classic etched frame under any visual style
// and fills its background, only where no window after it in z-order lies:
// its controls show themselves, and a frame described later shows in front
// of it. Throws, naming the control, if the box cannot be followed.
void followGroupBox(HWND box, std::string_view name);

}  // namespace toolkit::win32
