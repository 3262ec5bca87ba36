/*
 * Decides which window systems to try, from the session's variables and, where Wayland is in
 * question, from a check of its display. A handed-over connection takes precedence over a socket
 * path, both in the check and in the name used for reports.
 */
#include "toolkit/display/window_system.h"

#include <cstdlib>

#include "toolkit/display/environment.h"
#include "toolkit/display/wayland_probe.h"

namespace toolkit::display {

std::optional<std::string> sessionWaylandProblem() {
    if (isSet("WAYLAND_SOCKET")) {
        return handedOverProblem(std::getenv("WAYLAND_SOCKET"));
    }
    return waylandProblem(waylandSocketPath(), kAnswerLimit);
}

std::string sessionWaylandName() {
    if (isSet("WAYLAND_SOCKET")) {
        return "the Wayland connection WAYLAND_SOCKET \"" +
               std::string(std::getenv("WAYLAND_SOCKET")) + "\"";
    }
    return waylandDisplayName(waylandSocketPath());
}

WindowSystemChoice chooseWindowSystems() {
    const bool waylandNamed = isSet("WAYLAND_DISPLAY") || isSet("WAYLAND_SOCKET");
    // Returns before the check, so a session that names only X11 never waits on a compositor.
    if (!waylandNamed && isSet("DISPLAY")) {
        return {{WindowSystem::X11}, std::nullopt};
    }
    auto problem = sessionWaylandProblem();
    if (!problem) {
        return {{WindowSystem::Wayland, WindowSystem::X11}, std::nullopt};
    }
    // The problem travels with the fallback, so the caller can still tell why Wayland was passed
    // over.
    if (isSet("DISPLAY")) {
        return {{WindowSystem::X11}, std::move(problem)};
    }
    if (!waylandNamed) {
        // Nothing was named: X11 is tried for its own failure.
        return {{WindowSystem::X11}, std::move(problem)};
    }
    return {{}, std::move(problem)};
}

}  // namespace toolkit::display
