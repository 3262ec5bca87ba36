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

// The connection the toolkit's Wayland client library is about to take, as
// seen from a descriptor of the program's own on it. Qt 6.8 says nothing of
// a connection that breaks in its first round trip: its Wayland platform
// just fails to load, and Qt goes on to its next platform. The second
// descriptor still tells whether the compositor closed that connection.
class WatchedConnection {
public:
    WatchedConnection() = default;
    // The connection handed over in WAYLAND_SOCKET, if one is; else a new
    // one to the display at the path, handed over there for the library to
    // take instead of making its own. Watches nothing when none could be
    // made: the library then tries for itself.
    static WatchedConnection handOver(const std::string& path);
    // A connection it handed over that the library never took (the toolkit
    // went on without Wayland) is closed, and its variable unset, here.
    ~WatchedConnection();
    WatchedConnection(WatchedConnection&& other) noexcept;
    WatchedConnection& operator=(WatchedConnection&& other) noexcept;
    WatchedConnection(const WatchedConnection&) = delete;
    WatchedConnection& operator=(const WatchedConnection&) = delete;

    bool watching() const { return fd_ >= 0; }
    // Whether the other end has closed the connection, with nothing left to
    // read before its end.
    bool closedByPeer() const;

private:
    WatchedConnection(int fd, int handedOver) : fd_(fd), handedOver_(handedOver) {}
    void letGo();

    int fd_ = -1;
    int handedOver_ = -1;  // the descriptor put in WAYLAND_SOCKET, if this made it
};

}  // namespace toolkit::display
