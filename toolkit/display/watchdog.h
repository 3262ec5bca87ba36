#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace toolkit::display {

// Calls its expiry, from a thread of its own, unless its scope ends within
// the limit: for a toolkit's own connection to the display, which waits for
// the display's answers with no limit, so that a display that stops
// answering ends the program with our report instead of hanging it.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> expired);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable finishedSignal_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace toolkit::display
