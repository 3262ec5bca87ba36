#pragma once

#include <windows.h>

#include "toolkit/form_description.h"

namespace toolkit::win32 {

// Paints every frame of the form in description order, each filled, so a
// later frame hides what it covers; the core places border and caption.
void paintFrames(HDC dc, const FormDescription& form, HFONT font, int dpi);

}  // namespace toolkit::win32
