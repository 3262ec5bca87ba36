#include "toolkit/display/wayland_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace toolkit::display {
namespace {

class Socket {
public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string named(const std::string& path) { return "the Wayland display \"" + path + "\""; }

std::string unreachable(const std::string& path, int error) {
    return named(path) + " could not be reached: " + std::strerror(error);
}

bool connectTo(const Socket& socket, const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    path.copy(address.sun_path, path.size());
    int result = 0;
    do {
        result = ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

// Waits for something to read until the deadline; false when none came.
bool awaitAnswer(const Socket& socket, std::chrono::steady_clock::time_point deadline) {
    pollfd watched{socket.fd(), POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

std::string duration(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) {
        return std::to_string(limit.count() / 1000) + " seconds";
    }
    return std::to_string(limit.count()) + " ms";
}

}  // namespace

std::string waylandSocketPath() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name.starts_with('/') || runtime == nullptr) {
        return name;
    }
    return std::string(runtime) + "/" + name;
}

std::optional<std::string> waylandProblem(const std::string& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const Socket socket;
    if (socket.fd() < 0 || !connectTo(socket, path)) {
        return unreachable(path, errno);
    }
    // wl_display (object 1) request 0, sync, with the new callback's id 2:
    // the compositor answers with that callback's done event.
    constexpr std::uint32_t kSize = 12;
    const std::array<std::uint32_t, 3> sync = {1, kSize << 16, 2};
    if (::send(socket.fd(), sync.data(), kSize, MSG_NOSIGNAL) != static_cast<ssize_t>(kSize)) {
        return named(path) + " closed the connection";
    }
    if (!awaitAnswer(socket, deadline)) {
        return named(path) + " did not answer within " + duration(limit);
    }
    std::array<std::byte, 64> answer{};
    ssize_t received = 0;
    do {
        received = ::recv(socket.fd(), answer.data(), answer.size(), 0);
    } while (received < 0 && errno == EINTR);
    if (received <= 0) {
        return named(path) + " closed the connection";
    }
    return std::nullopt;
}

}  // namespace toolkit::display
