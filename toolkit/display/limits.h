#pragma once

#include <optional>
#include <string>

namespace toolkit::display {

// The fewest open descriptors the window toolkit is given room for: about
// ten at rest on X11, more while it loads its plug-ins and on Wayland,
// besides the settings file's. Below them the toolkit's libraries fail each
// their own way (a trap in GLib, a hang, a display said to be missing).
constexpr long kDescriptorsNeeded = 32;

// Raises the soft limit on open descriptors to the hard one, as the toolkit
// may need many; the report where even that leaves too few.
std::optional<std::string> descriptorLimitProblem();

}  // namespace toolkit::display
