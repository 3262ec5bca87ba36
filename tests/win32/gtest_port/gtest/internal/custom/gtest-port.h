#pragma once

// googletest's hook for platform code, found before its own empty one. The
// win32 thread model's libstdc++ has no std::mutex, which googletest's own
// Notification is built on; only googletest's thread tests wait on one, so a
// busy wait serves.
#include <atomic>

namespace testing::internal {

class Notification {
public:
    void Notify() { notified_ = true; }
    void WaitForNotification() {
        while (!notified_) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

#define GTEST_HAS_NOTIFICATION_ 1
