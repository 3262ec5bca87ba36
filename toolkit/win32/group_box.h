#pragma once

#include <windows.h>

#include <string_view>

#include "toolkit/form_description.h"
#include "toolkit/native_controls.h"

namespace toolkit::win32 {

// The window style that makes a frame a native group box: accessibility
// tools then find it as a grouping named by its caption, through the
// system's own object for the box. It paints only where no control and no
// frame described after it lies.
inline constexpr DWORD kGroupBoxStyle = BS_GROUPBOX | WS_CLIPSIBLINGS;

// Draws the group box as the classic etched frame under any visual style
// and fills its background, so that a frame in front hides what it covers.
// Throws, naming the control, if the box cannot be followed.
void followGroupBox(HWND box, std::string_view name);

// Puts the group boxes under every other control, a frame described later
// above an earlier one: the stacking of a form that paints its frames first,
// in description order.
void stackGroupBoxes(const FormDescription& form, const NativeControls<HWND>& controls);

}  // namespace toolkit::win32
