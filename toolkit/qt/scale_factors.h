#pragma once

#include <functional>
#include <optional>
#include <string>

namespace toolkit::qt {

// Reads an environment variable; null when unset.
using Environment = std::function<const char*(const char* name)>;

// Qt takes any scale factor, and at 0, below 0, not finite or huge it never
// shows a window. Checks QT_SCALE_FACTOR and each of
// QT_SCREEN_SCALE_FACTORS ("2;1.5" or "NAME=2;NAME=1.5"); returns the report
// naming the first variable that holds anything but a number from 0.1 to 16.
std::optional<std::string> badScaleFactor(const Environment& environment);

}  // namespace toolkit::qt
