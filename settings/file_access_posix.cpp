#include "settings/file_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <vector>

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

    // An open-file-description lock belongs to this opening of the file, not
    // to the process, so that no other descriptor's close can drop it; it
    // goes when the file is closed.
    std::error_code lockForWriting(std::uint64_t length) override {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = static_cast<off_t>(length);
        int result = 0;
        do {
            result = ::fcntl(fd_, F_OFD_SETLKW, &lock);
        } while (result < 0 && errno == EINTR);
        return result == 0 ? std::error_code{} : lastError();
    }

    std::optional<FileIdentity> identity() override {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            return std::nullopt;
        }
        return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                            static_cast<std::uint64_t>(status.st_ino)};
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

bool isDevice(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); }

// What the path names when it could not be opened: a socket never opens,
// and a folder never opens for writing.
std::error_code kindOfPath(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? kindError(status.st_mode) : std::error_code{};
}

std::string userName(uid_t user) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_name;
    }
    return "with user id " + std::to_string(user);
}

// Why the user may not read or write a file the path names, from its owner
// and its owner's permission bits; a refusal these do not explain (an
// access list, an immutable mark) stays unknown.
Diagnosis diagnoseFile(const struct stat& status, bool readable) {
    if (status.st_uid != ::geteuid()) {
        return {Cause::otherOwner, userName(status.st_uid), false};
    }
    if (!readable && !(status.st_mode & S_IRUSR)) {
        return {Cause::unreadable, {}, false};
    }
    if (readable && !(status.st_mode & S_IWUSR)) {
        return {Cause::markedReadOnly, {}, false};
    }
    return {};
}

Diagnosis diagnose(const std::error_code& error, const std::string& name, bool readable) {
    struct stat status {};
    const bool found = ::stat(name.c_str(), &status) == 0;
    const bool missing = !found && errno == ENOENT;
    if (error == std::errc::read_only_file_system) {
        return {Cause::readOnlyFileSystem, {}, missing};
    }
    if (found &&
        (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)) {
        return diagnoseFile(status, readable);
    }
    if (missing && error == std::errc::permission_denied) {
        return {Cause::folderNotWritable, {}, true};
    }
    return {Cause::unknown, {}, missing};
}

// An open descriptor becomes the file, in blocking mode for the transfers,
// unless it is not a file at all.
OpenResult adopt(int fd, std::error_code notWritable, Diagnosis diagnosis) {
    auto file = std::make_unique<PosixFile>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return {nullptr, lastError(), {}, {}, {}};
    }
    if (const std::error_code kind = kindError(status.st_mode)) {
        return {nullptr, {}, {}, kind, {}};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        return {nullptr, lastError(), {}, {}, {}};
    }
    const std::error_code device =
        isDevice(status.st_mode) ? make_error_code(NotAFile::device) : std::error_code{};
    return {std::move(file), {}, notWritable, device, std::move(diagnosis)};
}

class PosixFileAccess final : public FileAccess {
public:
    OpenResult openOrCreate(const std::string& name) override {
        // O_CREAT without O_TRUNC or O_EXCL creates or opens in one step, so a
        // file another process has just made is never clobbered.
        return open(name, O_RDWR | O_CREAT);
    }

    OpenResult openExisting(const std::string& name) override {
        return open(name, O_RDWR | O_NOFOLLOW);
    }

private:
    static OpenResult open(const std::string& name, int flags) {
        if (const int fd = openFile(name, flags); fd >= 0) {
            return adopt(fd, {}, {});
        }
        const std::error_code readWriteError = lastError();
        if (refusesWriting(readWriteError)) {
            if (const int fd = openFile(name, (flags & O_NOFOLLOW) | O_RDONLY); fd >= 0) {
                return adopt(fd, readWriteError, diagnose(readWriteError, name, true));
            }
        }
        if (const std::error_code kind = kindOfPath(name)) {
            return {nullptr, {}, {}, kind, {}};
        }
        return {nullptr, readWriteError, {}, {}, diagnose(readWriteError, name, false)};
    }
};

constexpr std::array kTerminationSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t received[kTerminationSignals.size()];
std::array<struct sigaction, kTerminationSignals.size()> previousActions;
int holds = 0;

extern "C" void noteSignal(int signal) {
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        if (kTerminationSignals[i] == signal) {
            received[i] = 1;
        }
    }
}

}  // namespace

FileAccess& systemFileAccess() {
    static PosixFileAccess access;
    return access;
}

std::string fullPath(const std::string& name) {
    if (name.starts_with('/')) {
        return name;
    }
    std::vector<char> folder(4096);
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            return name;
        }
        folder.resize(folder.size() * 2);
    }
    std::string path = folder.data();
    return path.ends_with('/') ? path + name : path + "/" + name;
}

// A blocked signal would still end the process from any thread that does
// not block it (the toolkit's own): a handler that only takes note of it
// holds it on every thread.
TerminationSignalsHeld::TerminationSignalsHeld() {
    if (holds++ > 0) {
        return;
    }
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    for (const int signal : kTerminationSignals) {
        sigaddset(&noting.sa_mask, signal);
    }
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        received[i] = 0;
        ::sigaction(kTerminationSignals[i], &noting, &previousActions[i]);
    }
}

// Each signal that came meanwhile is raised again under the action it had
// before: by default that ends the process, as the signal asked.
TerminationSignalsHeld::~TerminationSignalsHeld() {
    if (--holds > 0) {
        return;
    }
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        ::sigaction(kTerminationSignals[i], &previousActions[i], nullptr);
    }
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        if (received[i]) {
            ::raise(kTerminationSignals[i]);
        }
    }
}

}  // namespace settings
