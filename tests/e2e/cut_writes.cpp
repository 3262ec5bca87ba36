// Loaded into the program by end-to-end tests (LD_PRELOAD): every write
// call on the settings file writes at most $CUT_WRITES_BYTES bytes (10 when
// unset), as a signal or a nearly full disk may cut a write short, and
// appends "ASKED WRITTEN" to the file $CUT_WRITES_LOG when that is set.
// With $CUT_WRITES_RELEASE set, the second write waits until that file
// exists (for 60 s at most), so that a test can send a signal between the
// first two writes. Other files are written whole.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "settings_descriptor.h"

namespace {

using Pwrite = ssize_t(int, const void*, size_t, off_t);

std::size_t cutBytes() {
    const char* bytes = std::getenv("CUT_WRITES_BYTES");
    return bytes ? std::strtoul(bytes, nullptr, 10) : 10;
}

void log(std::size_t asked, ssize_t written) {
    const char* path = std::getenv("CUT_WRITES_LOG");
    if (path == nullptr) {
        return;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string line = std::to_string(asked) + " " + std::to_string(written) + "\n";
        const ssize_t ignored = ::write(fd, line.data(), line.size());
        (void)ignored;
        ::close(fd);
    }
}

// A signal the program takes note of cuts a sleep short: the wait goes on
// to its end all the same.
void awaitRelease() {
    using namespace std::chrono_literals;
    const char* path = std::getenv("CUT_WRITES_RELEASE");
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (path != nullptr && ::access(path, F_OK) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
}

int settingsWrites = 0;

ssize_t cutWrite(Pwrite* system, int fd, const void* bytes, size_t count, off_t offset) {
    if (!isSettingsFile(fd)) {
        return system(fd, bytes, count, offset);
    }
    if (++settingsWrites == 2) {
        awaitRelease();
    }
    const ssize_t written = system(fd, bytes, std::min(count, cutBytes()), offset);
    log(count, written);
    return written;
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto system = reinterpret_cast<Pwrite*>(::dlsym(RTLD_NEXT, "pwrite"));
    return cutWrite(system, fd, bytes, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto system = reinterpret_cast<Pwrite*>(::dlsym(RTLD_NEXT, "pwrite64"));
    return cutWrite(system, fd, bytes, count, offset);
}
