#include "toolkit/display/window_system.h"

#include <chrono>
#include <cstdlib>

#include "toolkit/display/wayland_probe.h"

namespace toolkit::display {
namespace {

using namespace std::chrono_literals;

// Long enough for a compositor on a busy machine, short enough that a dead
// one is reported while the user still waits for the window.
constexpr std::chrono::milliseconds kWaylandAnswerLimit = 3s;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> sessionWaylandProblem() {
    if (isSet("WAYLAND_SOCKET")) {
        return std::nullopt;
    }
    return waylandProblem(waylandSocketPath(), kWaylandAnswerLimit);
}

WindowSystemChoice chooseWindowSystems() {
    if (!isSet("WAYLAND_DISPLAY")) {
        if (isSet("DISPLAY") || sessionWaylandProblem()) {
            return {{WindowSystem::X11}, std::nullopt};
        }
        return {{WindowSystem::Wayland, WindowSystem::X11}, std::nullopt};
    }
    auto problem = sessionWaylandProblem();
    if (!problem) {
        return {{WindowSystem::Wayland, WindowSystem::X11}, std::nullopt};
    }
    if (isSet("DISPLAY")) {
        return {{WindowSystem::X11}, std::move(problem)};
    }
    return {{}, std::move(problem)};
}

}  // namespace toolkit::display
