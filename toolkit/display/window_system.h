#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace toolkit::display {

enum class WindowSystem { Wayland, X11 };

// How long a display may take to answer, our probe of a Wayland compositor
// and the toolkit's own connection to either window system alike: long
// enough for a display on a busy machine, short enough that a dead one is
// reported while the user still waits for the window.
constexpr std::chrono::milliseconds kAnswerLimit{3000};

struct WindowSystemChoice {
    // To be tried in order; empty when none can be: then the Wayland
    // problem says why.
    std::vector<WindowSystem> order;
    // Why the Wayland display the session names was passed over.
    std::optional<std::string> waylandProblem;
};

// Why the session's Wayland display cannot be used, asked of it within the
// limit; nothing when it answered. A connection handed over already made
// (WAYLAND_SOCKET) is only checked to be a connected socket.
std::optional<std::string> sessionWaylandProblem();

// The session's Wayland display as the reports name it: the handed-over
// connection, or the socket's path.
std::string sessionWaylandName();

// From the session's variables: Wayland where WAYLAND_DISPLAY or
// WAYLAND_SOCKET names a display that answers, else X11 where DISPLAY is
// set, else nothing, with why. Without either, the session is an X11 one,
// and Wayland's default display is tried only where DISPLAY is not set; X11
// is then left to give its own failure, beside Wayland's problem.
WindowSystemChoice chooseWindowSystems();

}  // namespace toolkit::display
