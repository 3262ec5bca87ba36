#include "support/faulty_file_access.h"

#include <memory>

#ifndef _WIN32
#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace {

int fsyncInterruptions = 0;

}  // namespace

// Takes the place of the C library's fsync in the test programs, so that a
// signal's interruption can be injected under the system's own file access.
extern "C" int fsync(int fd) {
    if (fsyncInterruptions > 0) {
        --fsyncInterruptions;
        errno = EINTR;
        return -1;
    }
    static const auto systemFsync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return systemFsync(fd);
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

    settings::TransferResult writeAt(std::uint64_t offset, std::span<const std::byte> bytes) override {
        const FileFaults& faults = owner_.faults_;
        if (faults.writeError) {
            return {0, faults.writeError};
        }
        if (faults.shortWrite) {
            return file_->writeAt(offset, bytes.first(*faults.shortWrite));
        }
        return file_->writeAt(offset, bytes);
    }

    std::error_code flush() override {
        ++owner_.flushes_;
#ifndef _WIN32
        fsyncInterruptions = owner_.faults_.interruptedFlushes;
#endif
        return owner_.faults_.flushError ? owner_.faults_.flushError : file_->flush();
    }

    std::error_code close() override {
        const std::error_code closed = file_->close();
        return owner_.faults_.closeError ? owner_.faults_.closeError : closed;
    }

private:
    std::unique_ptr<settings::OpenFile> file_;
    FaultyFileAccess& owner_;
};

#ifndef _WIN32
int FaultyFileAccess::pendingInterruptions() { return fsyncInterruptions; }
#endif

settings::OpenResult FaultyFileAccess::openOrCreate(const std::string& name) {
    settings::OpenResult opened = settings::systemFileAccess().openOrCreate(name);
    if (opened.file) {
        opened.file = std::make_unique<FaultyFile>(std::move(opened.file), *this);
    }
    return opened;
}

}  // namespace testing_support
