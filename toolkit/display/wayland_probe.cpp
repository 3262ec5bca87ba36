#include "toolkit/display/wayland_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "toolkit/display/environment.h"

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
    // Hands the descriptor over: this socket no longer closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string unreachable(const std::string& path, int error) {
    return waylandDisplayName(path) + " could not be reached: " + std::strerror(error);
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
        result =
            ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

// Waits for something to read until the deadline; false when none came.
bool awaitAnswer(const Socket& socket, std::chrono::steady_clock::time_point deadline) {
    pollfd watched{socket.fd(), POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready =
            ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

// The first message that came back, as much of it as came before the
// deadline or the end of the connection.
struct Answer {
    std::array<std::uint32_t, 3> words{};
    std::size_t size = 0;  // in bytes
    bool timedOut = false;
};

Answer readAnswer(const Socket& socket, std::chrono::steady_clock::time_point deadline) {
    Answer answer;
    auto* bytes = reinterpret_cast<std::byte*>(answer.words.data());
    while (answer.size < sizeof answer.words) {
        if (!awaitAnswer(socket, deadline)) {
            answer.timedOut = true;
            return answer;
        }
        const ssize_t received =
            ::recv(socket.fd(), bytes + answer.size, sizeof answer.words - answer.size, 0);
        if (received == 0 || (received < 0 && errno != EINTR)) {
            return answer;
        }
        answer.size += static_cast<std::size_t>(std::max<ssize_t>(received, 0));
    }
    return answer;
}

// Whether the answer is event 0 of object 2, 12 bytes long: the done event of
// the probe's callback.
bool isCallbackDone(const Answer& answer) {
    return answer.size == sizeof answer.words && answer.words[0] == 2 &&
           answer.words[1] == (12u << 16);
}

std::string duration(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) {
        return std::to_string(limit.count() / 1000) + " seconds";
    }
    return std::to_string(limit.count()) + " ms";
}

// What the descriptor is, when it is not a connected local stream socket.
std::optional<std::string> notAConnectedSocket(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return "no open descriptor";
    }
    if (S_ISREG(status.st_mode)) {
        return "a regular file";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "a FIFO";
    }
    if (!S_ISSOCK(status.st_mode)) {
        return S_ISCHR(status.st_mode) ? "a character device" : "not a socket";
    }
    int type = 0;
    socklen_t typeSize = sizeof type;
    sockaddr_storage address{};
    socklen_t addressSize = sizeof address;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0 ||
        address.ss_family != AF_UNIX) {
        return "a socket, but not a local stream socket";
    }
    addressSize = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) {
        return "a socket that is not connected";
    }
    return std::nullopt;
}

// The descriptor's number, when the text is one.
std::optional<int> descriptorNumber(std::string_view value) {
    int fd = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), fd);
    if (error != std::errc{} || end != value.data() + value.size() || fd < 0) {
        return std::nullopt;
    }
    return fd;
}

}  // namespace

std::string waylandDisplayName(const std::string& path) {
    return "the Wayland display \"" + path + "\"";
}

std::string unansweredReport(const std::string& displayName, std::chrono::milliseconds limit) {
    return displayName + " did not answer within " + duration(limit);
}

std::string waylandSocketPath() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name.starts_with('/') || runtime == nullptr) {
        return name;
    }
    return std::string(runtime) + "/" + name;
}

std::optional<std::string> waylandProblem(const std::string& path,
                                          std::chrono::milliseconds limit) {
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
        return waylandDisplayName(path) + " closed the connection";
    }
    const Answer answer = readAnswer(socket, deadline);
    if (answer.timedOut) {
        return unansweredReport(waylandDisplayName(path), limit);
    }
    if (answer.size == 0) {
        return waylandDisplayName(path) + " closed the connection";
    }
    if (!isCallbackDone(answer)) {
        return waylandDisplayName(path) + " answered with something that is not a Wayland message";
    }
    return std::nullopt;
}

std::optional<std::string> handedOverProblem(std::string_view value) {
    const std::optional<int> fd = descriptorNumber(value);
    const std::optional<std::string> what =
        fd ? notAConnectedSocket(*fd) : std::string("not a descriptor's number");
    if (!what) {
        return std::nullopt;
    }
    return "WAYLAND_SOCKET is \"" + std::string(value) + "\", which is not a connected socket (" +
           *what + ")";
}

WatchedConnection WatchedConnection::handOver(const std::string& path) {
    if (isSet("WAYLAND_SOCKET")) {
        const std::optional<int> handed = descriptorNumber(std::getenv("WAYLAND_SOCKET"));
        return {handed ? ::fcntl(*handed, F_DUPFD_CLOEXEC, 0) : -1, -1};
    }
    Socket socket;
    if (socket.fd() < 0 || !connectTo(socket, path)) {
        return {};
    }
    const int watched = ::fcntl(socket.fd(), F_DUPFD_CLOEXEC, 0);
    if (watched < 0) {
        return {};
    }
    // The library takes the descriptor and the variable over: it unsets the
    // one as it connects and closes the other when it disconnects.
    const int handed = socket.release();
    ::setenv("WAYLAND_SOCKET", std::to_string(handed).c_str(), 1);
    return {watched, handed};
}

WatchedConnection::~WatchedConnection() { letGo(); }

WatchedConnection::WatchedConnection(WatchedConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), handedOver_(std::exchange(other.handedOver_, -1)) {}

WatchedConnection& WatchedConnection::operator=(WatchedConnection&& other) noexcept {
    if (this != &other) {
        letGo();
        fd_ = std::exchange(other.fd_, -1);
        handedOver_ = std::exchange(other.handedOver_, -1);
    }
    return *this;
}

void WatchedConnection::letGo() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    // A variable still naming the descriptor was never read: the compositor's
    // end must not stay open for a program that went on without it.
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handedOver_ >= 0 && handed != nullptr && handed == std::to_string(handedOver_)) {
        ::unsetenv("WAYLAND_SOCKET");
        ::close(handedOver_);
    }
    handedOver_ = -1;
}

bool WatchedConnection::closedByPeer() const {
    if (fd_ < 0) {
        return false;
    }
    std::byte next{};
    ssize_t received = 0;
    do {
        received = ::recv(fd_, &next, sizeof next, MSG_PEEK | MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    return received == 0 || (received < 0 && (errno == ECONNRESET || errno == EPIPE));
}

}  // namespace toolkit::display
