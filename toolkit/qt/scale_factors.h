#pragma once

#include <cstddef>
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
// QT_FONT_DPI too, which must be from 9.6 to 1536 dpi (0.1 to 16 times 96).
std::optional<std::string> badScaleFactor(const Environment& environment);

// The screen the window goes on, as Qt has it once it is connected.
struct Screen {
    std::string name;
    std::size_t index = 0;        // among Qt's screens
    double devicePixelRatio = 1;  // the whole scale: the variables' and the window system's
    double logicalDpi = 96;       // per scale unit
    bool x11 = false;
};

// Each factor may be within its bounds and their product still not: the
// whole scale must be from 0.1 to 16 and the font density (QT_FONT_DPI, or
// else Xft.dpi or the screen's) from 9.6 to 1536 dpi. Returns the report
// naming what made it so.
std::optional<std::string> badDensity(const Environment& environment, const Screen& screen);

}  // namespace toolkit::qt
