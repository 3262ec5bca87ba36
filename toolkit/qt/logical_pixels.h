#pragma once

#include <QRect>

#include "toolkit/placement.h"

namespace toolkit::qt {

// The form is placed in Qt's logical pixels, 96 to the inch; Qt's own
// scaling serves denser screens.
inline constexpr int kLogicalDpi = 96;

inline QRect toQRect(const PixelRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

}  // namespace toolkit::qt
