#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>

namespace settings {

// The operating system's file calls, behind a seam small enough to fake in
// tests. Nothing here throws: callers turn error codes into messages.

struct TransferResult {
    std::size_t count = 0;
    std::error_code error;
};

class OpenFile {
public:
    virtual ~OpenFile() = default;  // closes quietly if still open

    // Reads up to into.size() bytes at offset; fewer only at the end of file.
    virtual TransferResult readAt(std::uint64_t offset, std::span<std::byte> into) = 0;
    // One write call; a short count is for the caller to judge. With an
    // error, the count is what the call wrote before it failed.
    virtual TransferResult writeAt(std::uint64_t offset, std::span<const std::byte> bytes) = 0;
    // Sets the file's length, dropping whatever lies beyond it.
    virtual std::error_code cutTo(std::uint64_t length) = 0;
    // Forces written data to stable storage.
    virtual std::error_code flush() = 0;
    virtual std::error_code close() = 0;
};

struct OpenResult {
    std::unique_ptr<OpenFile> file;  // null when the open failed
    std::error_code error;           // why it failed
    // This is set when the file exists but refuses writing: the file was
    // opened for reading only, and this says why writing was refused.
    std::error_code notWritable;
    // This is set, with no file, when the path names something that is not
    // a file (a folder, a FIFO, a socket): it says what that is, in a code of
    // notAFileCategory.
    std::error_code notAFile;
};

// What a path names instead of a file.
enum class NotAFile { folder = 1, fifo, socket };
const std::error_category& notAFileCategory();
std::error_code make_error_code(NotAFile kind);

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // Opens the name relative to the current directory for reading and
    // writing in one call, creating it empty when absent, never truncating.
    virtual OpenResult openOrCreate(const std::string& name) = 0;
};

// The operating system's own file access.
FileAccess& systemFileAccess();

}  // namespace settings
