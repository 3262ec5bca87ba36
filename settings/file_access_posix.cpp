#include "settings/file_access.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

    std::error_code flush() override { return ::fsync(fd_) == 0 ? std::error_code{} : lastError(); }

    std::error_code close() override {
        const int fd = fd_;
        fd_ = -1;
        // The descriptor is gone even when close reports an error: never retry.
        return ::close(fd) == 0 ? std::error_code{} : lastError();
    }

private:
    int fd_;
};

bool refusesWriting(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

int openFile(const std::string& name, int flags) {
    int fd = -1;
    do {
        fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixFileAccess final : public FileAccess {
public:
    OpenResult openOrCreate(const std::string& name) override {
        // O_CREAT without O_TRUNC or O_EXCL: create-or-open in one step, so a
        // file another process has just made is never clobbered.
        if (const int fd = openFile(name, O_RDWR | O_CREAT); fd >= 0) {
            return {std::make_unique<PosixFile>(fd), {}, {}};
        }
        const std::error_code readWriteError = lastError();
        if (refusesWriting(readWriteError)) {
            if (const int fd = openFile(name, O_RDONLY); fd >= 0) {
                return {std::make_unique<PosixFile>(fd), {}, readWriteError};
            }
        }
        return {nullptr, readWriteError, {}};
    }
};

}  // namespace

FileAccess& systemFileAccess() {
    static PosixFileAccess access;
    return access;
}

}  // namespace settings
