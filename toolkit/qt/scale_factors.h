#pragma once

#include <functional>
#include <optional>
#include <string>

namespace toolkit::qt {

// Reads an environment variable; null when unset.
using Environment = std::function<const char*(const char* name)>;

// Qt takes a scale factor of 0, below 0 or not finite, and then never shows
// a window. Checks QT_SCALE_FACTOR and each of QT_SCREEN_SCALE_FACTORS
// ("2;1.5" or "NAME=2;NAME=1.5"); returns the report naming the first
// variable that holds anything but a number above 0.
std::optional<std::string> badScaleFactor(const Environment& environment);

}  // namespace toolkit::qt
