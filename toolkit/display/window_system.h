#pragma once

#include <optional>
#include <string>
#include <vector>

namespace toolkit::display {

enum class WindowSystem { Wayland, X11 };

struct WindowSystemChoice {
    // To be tried in order; empty when none can be: then the Wayland
    // problem says why.
    std::vector<WindowSystem> order;
    // Why the Wayland display the session names was passed over.
    std::optional<std::string> waylandProblem;
};

// Why the session's Wayland display cannot be used, asked of it within a
// few seconds; nothing when it answered, or when the connection was handed
// over already made (WAYLAND_SOCKET).
std::optional<std::string> sessionWaylandProblem();

// From the session's variables: Wayland where WAYLAND_DISPLAY names a
// display that answers, else X11 where DISPLAY is set, else nothing, with
// why. Without WAYLAND_DISPLAY the session is an X11 one, and Wayland's
// default display is tried only where DISPLAY is not set and it answers.
WindowSystemChoice chooseWindowSystems();

}  // namespace toolkit::display
