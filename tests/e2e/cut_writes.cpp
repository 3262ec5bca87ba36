// Loaded into the program by end-to-end tests (LD_PRELOAD): every write
// call on the settings file writes at most $CUT_WRITES_BYTES bytes (10 when
// unset), as a signal or a nearly full disk may cut a write short, and
// appends "ASKED WRITTEN" to the file $CUT_WRITES_LOG when that is set.
// Other files are written whole.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

ssize_t cutWrite(Pwrite* system, int fd, const void* bytes, size_t count, off_t offset) {
    if (!isSettingsFile(fd)) {
        return system(fd, bytes, count, offset);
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
