#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace toolkit::display {

// Qt's Wayland platform waits for the compositor's first answer with no
// time limit: a socket that accepts and never answers would hang the
// program, and one that accepts and closes ends it silently. The probe asks
// first, for one round trip, and waits no longer than the limit.

// The socket the Wayland client library connects to: WAYLAND_DISPLAY
// ("wayland-0" when unset), under XDG_RUNTIME_DIR unless it is a full path.
std::string waylandSocketPath();

// Why the Wayland display at the path cannot be used, or nothing when it
// answered within the limit.
std::optional<std::string> waylandProblem(const std::string& path, std::chrono::milliseconds limit);

}  // namespace toolkit::display
