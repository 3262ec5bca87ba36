#include "support/fake_compositor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace testing_support {

FakeCompositor::FakeCompositor(const std::string& path, Server behaviour) {
    if (behaviour == Server::absent) {
        return;
    }
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 4), 0);
    server_ = std::thread([this, behaviour] { serve(behaviour); });
}

FakeCompositor::~FakeCompositor() {
    // Wakes an accept that no client came to.
    if (listener_ >= 0) {
        ::shutdown(listener_, SHUT_RDWR);
    }
    if (server_.joinable()) {
        server_.join();
    }
    for (const int fd : {listener_, client_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void FakeCompositor::serve(Server behaviour) {
    client_ = ::accept(listener_, nullptr, nullptr);
    if (behaviour == Server::closes) {
        ::close(client_);
        client_ = -1;
    }
    if (behaviour == Server::answers) {
        // The sync request in, its callback's done event out.
        std::array<std::uint32_t, 3> message{};
        if (::recv(client_, message.data(), sizeof message, MSG_WAITALL) == sizeof message) {
            message = {message[2], 12u << 16, 1};
            EXPECT_EQ(::send(client_, message.data(), sizeof message, MSG_NOSIGNAL), 12);
        }
    }
}

}  // namespace testing_support
