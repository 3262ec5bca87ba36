// Loaded into the program by end-to-end tests (LD_PRELOAD) to hold a Save
// while it stores the file: fsync of the settings file creates the file
// $HELD_FSYNC_BEGUN, waits until the file $HELD_FSYNC_RELEASE exists, then
// syncs, or fails with the errno number in $HELD_FSYNC_ERROR if that is set.
// Only the first $HELD_FSYNC_FAILURES (1 when unset) fail so: the Save's
// own, and not the one that stores the old bytes it puts back. Other files
// (the toolkit's caches) sync at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "settings_descriptor.h"

namespace {

int failures = 0;

bool exists(const char* path) { return ::access(path, F_OK) == 0; }

int failuresToInject() {
    const char* count = std::getenv("HELD_FSYNC_FAILURES");
    return count ? std::atoi(count) : 1;
}

int systemFsync(int fd) {
    static const auto call = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return call(fd);
}

void touch(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
    }
}

// A test that never releases it gets its Save back after a while.
void awaitRelease(const char* path) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (path != nullptr && !exists(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    if (!isSettingsFile(fd)) {
        return systemFsync(fd);
    }
    if (const char* begun = std::getenv("HELD_FSYNC_BEGUN")) {
        touch(begun);
    }
    awaitRelease(std::getenv("HELD_FSYNC_RELEASE"));
    const char* error = std::getenv("HELD_FSYNC_ERROR");
    if (error != nullptr && failures < failuresToInject()) {
        ++failures;
        errno = std::atoi(error);
        return -1;
    }
    return systemFsync(fd);
}
