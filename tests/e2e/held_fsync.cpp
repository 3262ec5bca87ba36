// Loaded into the program by end-to-end tests (LD_PRELOAD) to hold a Save
// while it stores the file: fsync of the settings file creates the file
// $HELD_FSYNC_BEGUN, waits until the file $HELD_FSYNC_RELEASE exists, then
// syncs, or fails with the errno number in $HELD_FSYNC_ERROR if that is set.
// Other files (the toolkit's caches) sync at once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool exists(const char* path) { return ::access(path, F_OK) == 0; }

bool isSettingsFile(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 && std::string(target, static_cast<std::size_t>(length)).ends_with("/VrdelD3D.vdl");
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
    if (const char* error = std::getenv("HELD_FSYNC_ERROR")) {
        errno = std::atoi(error);
        return -1;
    }
    return systemFsync(fd);
}
