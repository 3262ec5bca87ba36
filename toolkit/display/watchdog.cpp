/*
 * Calls a function on its own thread unless the object is destroyed within the limit.
 */
#include "toolkit/display/watchdog.h"

namespace toolkit::display {

Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<void()> expired)
    : thread_([this, limit, expired = std::move(expired)] {
          std::unique_lock lock(mutex_);
          if (!finishedSignal_.wait_for(lock, limit, [this] { return finished_; })) {
              // Lets the destructor take the mutex during a long callback; its join still waits
              // for the callback to return.
              lock.unlock();
              expired();
          }
      }) {}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedSignal_.notify_all();
    thread_.join();
}

}  // namespace toolkit::display
