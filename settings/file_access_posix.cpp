#include "settings/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace settings {
namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

class PosixFile final : public OpenFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    TransferResult readAt(std::uint64_t offset, std::span<std::byte> into) override {
        TransferResult result;
        while (result.count < into.size()) {
            const ssize_t n = ::pread(fd_, into.data() + result.count, into.size() - result.count,
                                      static_cast<off_t>(offset + result.count));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                result.error = lastError();
                break;
            }
            if (n == 0) {
                break;
            }
            result.count += static_cast<std::size_t>(n);
        }
        return result;
    }

    TransferResult writeAt(std::uint64_t offset, std::span<const std::byte> bytes) override {
        ssize_t n = 0;
        do {
            n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            return {0, lastError()};
        }
        return {static_cast<std::size_t>(n), {}};
    }

    std::error_code flush() override {
        int result = 0;
        do {
            result = ::fsync(fd_);
        } while (result < 0 && errno == EINTR);
        return result == 0 ? std::error_code{} : lastError();
    }

    std::error_code cutTo(std::uint64_t length) override {
        int result = 0;
        do {
            result = ::ftruncate(fd_, static_cast<off_t>(length));
        } while (result < 0 && errno == EINTR);
        return result == 0 ? std::error_code{} : lastError();
    }

    std::error_code close() override {
        const int fd = fd_;
        fd_ = -1;
        // The descriptor is gone even when close reports an error: never
        // retry. Linux has released it before a signal can interrupt the
        // call, so an interrupted close has closed the file.
        if (::close(fd) == 0 || errno == EINTR) {
            return {};
        }
        return lastError();
    }

private:
    int fd_;
};

bool refusesWriting(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// Open with O_NONBLOCK: a FIFO with no writer would otherwise make the open
// wait for one.
int openFile(const std::string& name, int flags) {
    int fd = -1;
    do {
        fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::error_code kindError(mode_t mode) {
    if (S_ISDIR(mode)) {
        return make_error_code(NotAFile::folder);
    }
    if (S_ISFIFO(mode)) {
        return make_error_code(NotAFile::fifo);
    }
    if (S_ISSOCK(mode)) {
        return make_error_code(NotAFile::socket);
    }
    return {};
}

// What the path names when it could not be opened: a socket never opens,
// and a folder never opens for writing.
std::error_code kindOfPath(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? kindError(status.st_mode) : std::error_code{};
}

// An open descriptor becomes the file, in blocking mode for the transfers,
// unless it is not a file at all.
OpenResult adopt(int fd, std::error_code notWritable) {
    auto file = std::make_unique<PosixFile>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return {nullptr, lastError(), {}, {}};
    }
    if (const std::error_code kind = kindError(status.st_mode)) {
        return {nullptr, {}, {}, kind};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        return {nullptr, lastError(), {}, {}};
    }
    return {std::move(file), {}, notWritable, {}};
}

class PosixFileAccess final : public FileAccess {
public:
    OpenResult openOrCreate(const std::string& name) override {
        // O_CREAT without O_TRUNC or O_EXCL creates or opens in one step, so a
        // file another process has just made is never clobbered.
        if (const int fd = openFile(name, O_RDWR | O_CREAT); fd >= 0) {
            return adopt(fd, {});
        }
        const std::error_code readWriteError = lastError();
        if (refusesWriting(readWriteError)) {
            if (const int fd = openFile(name, O_RDONLY); fd >= 0) {
                return adopt(fd, readWriteError);
            }
        }
        if (const std::error_code kind = kindOfPath(name)) {
            return {nullptr, {}, {}, kind};
        }
        return {nullptr, readWriteError, {}, {}};
    }
};

}  // namespace

FileAccess& systemFileAccess() {
    static PosixFileAccess access;
    return access;
}

}  // namespace settings
