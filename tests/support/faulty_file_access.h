#pragma once

#include <cstddef>
#include <optional>
#include <system_error>

#include "settings/file_access.h"

namespace testing_support {

// Faults to inject into the system's own file access.
struct FileFaults {
    std::optional<std::size_t> shortWrite;  // write only this many bytes
    std::error_code writeError;
    std::error_code flushError;
    std::error_code closeError;
    // POSIX: the system's fsync is interrupted by a signal (EINTR) this many
    // times before it runs.
    int interruptedFlushes = 0;
};

// The system's file access with the given faults; counts flushes, so a test
// can tell that saved data was forced to disk.
class FaultyFileAccess final : public settings::FileAccess {
public:
    explicit FaultyFileAccess(FileFaults faults = {}) : faults_(faults) {}

    settings::OpenResult openOrCreate(const std::string& name) override;

    int flushes() const { return flushes_; }
#ifndef _WIN32
    // Interruptions injected and not yet met by a call of fsync.
    static int pendingInterruptions();
#endif

private:
    class FaultyFile;

    FileFaults faults_;
    int flushes_ = 0;
};

}  // namespace testing_support
