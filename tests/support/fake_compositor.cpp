#include "support/fake_compositor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using Message = std::array<std::uint32_t, 3>;

// The sync request in, or nothing when the client sent none.
bool receiveSync(int client, Message& request) {
    return ::recv(client, request.data(), sizeof request, MSG_WAITALL) == sizeof request;
}

void sendBytes(int client, const void* bytes, std::size_t size) {
    EXPECT_EQ(::send(client, bytes, size, MSG_NOSIGNAL), static_cast<ssize_t>(size));
}

}  // namespace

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
        return;
    }
    Message request{};
    if (behaviour == Server::silent || !receiveSync(client_, request)) {
        return;
    }
    // Send the callback's done event: its id, event 0 with 12 bytes, a serial.
    const Message done = {request[2], 12u << 16, 1};
    switch (behaviour) {
    case Server::readsThenCloses:
        ::close(client_);
        client_ = -1;
        break;
    case Server::garbage: {
        const Message noMessage = {0xC3C2C1C0, 0xC7C6C5C4, 0xCBCAC9C8};
        sendBytes(client_, noMessage.data(), sizeof noMessage);
        break;
    }
    case Server::answers:
        sendBytes(client_, done.data(), sizeof done);
        break;
    case Server::answersInParts:
        // Pause between the parts, so that the client's first read finds the
        // first part alone.
        sendBytes(client_, done.data(), 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sendBytes(client_, reinterpret_cast<const char*>(done.data()) + 5, sizeof done - 5);
        break;
    default:
        break;
    }
}

}  // namespace testing_support
