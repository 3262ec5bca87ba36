#pragma once

#include <string>
#include <thread>

namespace testing_support {

// How the fake compositor treats the one client it waits for.
enum class Server {
    absent,           // no socket at the path
    closes,           // closes at once, the request unread
    readsThenCloses,  // reads the request, then closes
    silent,           // reads nothing, answers nothing
    garbage,          // answers the request with 12 bytes of no message
    answers,          // answers as a compositor does
    answersInParts,   // the same answer, in two writes
};

// A compositor's socket at a path, served by a thread, for the one
// wl_display.sync a probe sends.
class FakeCompositor {
public:
    FakeCompositor(const std::string& path, Server behaviour);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

private:
    void serve(Server behaviour);

    int listener_ = -1;
    int client_ = -1;
    std::thread server_;
};

}  // namespace testing_support
