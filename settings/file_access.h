#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// Which file an open file is, whatever name leads to it: its device and
// inode, or on Windows its volume's serial number and its file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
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
    // Waits until no other writer holds the first `length` bytes, and holds
    // them until the file is closed, where the system has such locks.
    virtual std::error_code lockForWriting(std::uint64_t length) = 0;
    // Empty when the system cannot say.
    virtual std::optional<FileIdentity> identity() = 0;
    virtual std::error_code close() = 0;
};

// Why a file could not be opened, or opened only for reading, where the
// file-access layer can tell it from the system's bare reason.
enum class Cause {
    unknown,
    folderNotWritable,     // There is no file, and its folder refuses a new one.
    otherOwner,            // The file belongs to another user.
    markedReadOnly,        // No write bit for its owner, or the read-only attribute.
    unreadable,            // The user's own file, with no read bit for its owner.
    readOnlyFileSystem,    // The file system, or the medium, refuses writing.
    heldByAnotherProgram,  // Another program opened it without sharing it.
};

struct Diagnosis {
    Cause cause = Cause::unknown;
    // For otherOwner: the owner's name, empty where the system cannot name
    // one.
    std::string owner;
    // There is no file at the name: nothing can have been written.
    bool fileMissing = false;
};

struct OpenResult {
    std::unique_ptr<OpenFile> file;  // null when the open failed
    std::error_code error;           // why it failed
    // This is set when the file exists but refuses writing: the file was
    // opened for reading only, and this says why writing was refused.
    std::error_code notWritable;
    // This is set, with no file, when the path names something that is not
    // a file (a folder, a FIFO, a socket): it says what that is, in a code of
    // notAFileCategory. With a file, it says that the file is a device,
    // which may be read but is no place to save.
    std::error_code notAFile;
    // What lies behind error or notWritable.
    Diagnosis diagnosis;
};

// What a path names instead of a file.
enum class NotAFile { folder = 1, fifo, socket, device };
const std::error_category& notAFileCategory();
std::error_code make_error_code(NotAFile kind);

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // Opens the name relative to the current directory for reading and
    // writing in one call, creating it empty when absent, never truncating.
    virtual OpenResult openOrCreate(const std::string& name) = 0;
    // Opens the name for reading and writing only when a file is there,
    // never creating one and never through a link in the name's place.
    virtual OpenResult openExisting(const std::string& name) = 0;
};

// The operating system's own file access.
FileAccess& systemFileAccess();

#ifdef _WIN32
// Why Windows refused to open a file for writing with the given error, the
// name's attributes being as given (INVALID_FILE_ATTRIBUTES when absent).
Diagnosis diagnoseRefusal(std::uint32_t error, std::uint32_t attributes);
#endif

// The name as the system would open it now: the current folder joined with
// the name. The name alone when the current folder cannot be told.
std::string fullPath(const std::string& name);

// While one of these lives, the signals that ask a process to end (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT) wait, on any thread; the last one to go lets
// them act as they would have, which may end the process there. Windows
// sends a window program none of them: there it does nothing.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
};

}  // namespace settings
