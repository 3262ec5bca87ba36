#include "support/faulty_file_access.h"

#include <algorithm>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#include <cerrno>

namespace {

int fsyncInterruptions = 0;
int closeInterruptions = 0;

template <typename Function>
Function* systemCall(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// These take the place of the C library's fsync and close in the test
// programs, so that a signal's interruption can be injected under the
// system's own file access.
extern "C" int fsync(int fd) {
    if (fsyncInterruptions > 0) {
        --fsyncInterruptions;
        errno = EINTR;
        return -1;
    }
    static const auto systemFsync = systemCall<int(int)>("fsync");
    return systemFsync(fd);
}

// Linux releases the descriptor before a signal can interrupt close.
extern "C" int close(int fd) {
    static const auto systemClose = systemCall<int(int)>("close");
    const int result = systemClose(fd);
    if (result == 0 && closeInterruptions > 0) {
        --closeInterruptions;
        errno = EINTR;
        return -1;
    }
    return result;
}
#endif

namespace testing_support {

class FaultyFileAccess::FaultyFile final : public settings::OpenFile {
public:
    FaultyFile(std::unique_ptr<settings::OpenFile> file, FaultyFileAccess& owner)
        : file_(std::move(file)), owner_(owner) {}

    settings::TransferResult readAt(std::uint64_t offset, std::span<std::byte> into) override {
        return file_->readAt(offset, into);
    }

    settings::TransferResult writeAt(std::uint64_t offset,
                                     std::span<const std::byte> bytes) override {
        written_ = true;
        const std::span<const WriteCall> writes = owner_.faults_.writes.calls();
        const std::size_t call = owner_.writeCalls_++;
        if (call >= writes.size()) {
            const std::size_t most = owner_.faults_.everyWriteAtMost;
            const settings::TransferResult result = file_->writeAt(
                offset, most == 0 ? bytes : bytes.first(std::min(most, bytes.size())));
            std::this_thread::sleep_for(owner_.faults_.pauseAfterWrite);
            return result;
        }
        const WriteCall& fault = writes[call];
        settings::TransferResult result;
        if (fault.passes > 0) {
            result = file_->writeAt(offset, bytes.first(std::min(fault.passes, bytes.size())));
        }
        if (fault.error && !result.error) {
            result.error = fault.error;
        }
        return result;
    }

    std::error_code cutTo(std::uint64_t length) override { return file_->cutTo(length); }

    std::error_code flush() override {
        const FileFaults& faults = owner_.faults_;
        if (owner_.flushes_++ < faults.failingFlushes && faults.flushError) {
            return faults.flushError;
        }
#ifndef _WIN32
        fsyncInterruptions = faults.interruptedFlushes;
#endif
        return file_->flush();
    }

    std::error_code lockForWriting(std::uint64_t length) override {
        return file_->lockForWriting(length);
    }

    std::optional<settings::FileIdentity> identity() override { return file_->identity(); }

    std::error_code close() override {
        const FileFaults& faults = owner_.faults_;
#ifndef _WIN32
        closeInterruptions = faults.interruptedCloses;
#endif
        const std::error_code closed = file_->close();
        if (written_ && owner_.writtenCloses_++ < faults.failingCloses && faults.closeError) {
            if (faults.onFailingClose) {
                faults.onFailingClose();
            }
            return faults.closeError;
        }
        return closed;
    }

private:
    std::unique_ptr<settings::OpenFile> file_;
    FaultyFileAccess& owner_;
    bool written_ = false;
};

#ifndef _WIN32
int FaultyFileAccess::pendingInterruptions() { return fsyncInterruptions + closeInterruptions; }
#endif

settings::OpenResult FaultyFileAccess::openOrCreate(const std::string& name) {
    return wrapped(settings::systemFileAccess().openOrCreate(name));
}

settings::OpenResult FaultyFileAccess::openExisting(const std::string& name) {
    return wrapped(settings::systemFileAccess().openExisting(name));
}

settings::OpenResult FaultyFileAccess::wrapped(settings::OpenResult opened) {
    if (opened.file) {
        opened.file = std::make_unique<FaultyFile>(std::move(opened.file), *this);
    }
    return opened;
}

}  // namespace testing_support
