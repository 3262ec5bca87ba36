#pragma once

#include <string>
#include <thread>

namespace testing_support {

// How the fake compositor treats the one client it waits for.
enum class Server { absent, closes, silent, answers };

// A compositor's socket at a path, served by a thread: it answers a
// wl_display.sync as a real one would, or closes, or stays silent, or is
// not there at all.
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
