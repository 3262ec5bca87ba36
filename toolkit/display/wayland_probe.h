#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit::display {

// Qt's Wayland platform waits for the compositor's first answer with no
// time limit: a socket that accepts and never answers would hang the
// program, and one that accepts and closes ends it silently. The probe asks
// first, for one round trip, and waits no longer than the limit.

// The socket the Wayland client library connects to: WAYLAND_DISPLAY
// ("wayland-0" when unset), under XDG_RUNTIME_DIR unless it is a full path.
std::string waylandSocketPath();

// The display at the path, as the reports name it.
std::string waylandDisplayName(const std::string& path);

// The report on a display that gave no answer within the limit.
std::string unansweredReport(const std::string& displayName, std::chrono::milliseconds limit);

// Why the Wayland display at the path cannot be used, or nothing when it
// answered the probe as a compositor does within the limit.
std::optional<std::string> waylandProblem(const std::string& path, std::chrono::milliseconds limit);

// Why WAYLAND_SOCKET's value, a connection handed over already made, cannot
// be one: it must be the number of an open, connected local stream socket.
// Nothing is sent on it, as the client library takes it over unread.
std::optional<std::string> handedOverProblem(std::string_view value);

}  // namespace toolkit::display
