#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <system_error>

#include "settings/file_access.h"

namespace testing_support {

// One write call as a fault makes it: at most `passes` bytes reach the
// file, and then the call reports `error`, or success when that is unset.
struct WriteCall {
    std::size_t passes = 0;
    std::error_code error;
};

// The first write calls of a fault, in order. A fixed array, not a vector:
// GCC 12 warns of a vector in designated initializers of test tables as if
// it could be destroyed before it was made.
class WriteCalls {
public:
    static constexpr std::size_t kMost = 12;

    WriteCalls() = default;
    WriteCalls(std::initializer_list<WriteCall> calls) : count_(calls.size()) {
        if (count_ > kMost) {
            throw std::length_error("more faulty write calls than a fault holds");
        }
        std::copy(calls.begin(), calls.end(), calls_.begin());
    }

    std::span<const WriteCall> calls() const { return std::span(calls_).first(count_); }

private:
    std::array<WriteCall, kMost> calls_{};
    std::size_t count_ = 0;
};

// Faults to inject into the system's own file access. They count the calls
// of every file the access opens, so that a Save's restore, on the same
// file or on the file opened again, meets the faults that follow the Save's.
struct FileFaults {
    // The first write calls, in order; the calls after them go through whole.
    WriteCalls writes;
    // The first failingFlushes flushes fail with flushError.
    std::error_code flushError;
    int failingFlushes = 1;
    // The first failingCloses closes of a file written to fail with
    // closeError, after closing; a load's close never fails.
    std::error_code closeError;
    int failingCloses = 1;
    // Called after a failing close has closed the file and before it
    // reports: it may replace or remove what the name leads to.
    void (*onFailingClose)() = nullptr;
    // Every write call after the listed ones passes at most this many bytes
    // (0: all), and then waits this long, so that two programs' writes
    // interleave.
    std::size_t everyWriteAtMost = 0;
    std::chrono::microseconds pauseAfterWrite{0};
    // POSIX: the system's fsync is interrupted by a signal (EINTR) this many
    // times before it runs.
    int interruptedFlushes = 0;
    // POSIX: the system's close reports an interruption by a signal (EINTR)
    // after closing, as Linux does, this many times.
    int interruptedCloses = 0;
};

// The system's file access with the given faults; counts flushes, so a test
// can tell that saved data was forced to disk.
class FaultyFileAccess final : public settings::FileAccess {
public:
    explicit FaultyFileAccess(FileFaults faults = {}) : faults_(std::move(faults)) {}

    settings::OpenResult openOrCreate(const std::string& name) override;
    settings::OpenResult openExisting(const std::string& name) override;

    int flushes() const { return flushes_; }
#ifndef _WIN32
    // Interruptions injected and not yet met by a call of fsync or close.
    static int pendingInterruptions();
#endif

private:
    class FaultyFile;
    settings::OpenResult wrapped(settings::OpenResult opened);

    FileFaults faults_;
    std::size_t writeCalls_ = 0;
    int flushes_ = 0;
    int writtenCloses_ = 0;
};

}  // namespace testing_support
