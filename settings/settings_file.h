#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "settings/file_access.h"
#include "settings/renderer_settings.h"

namespace settings {

inline constexpr const char* kSettingsFileName = "VrdelD3D.vdl";

// A failure of the settings file, told in clauses: what failed, on which
// file (its full path) and why; what became of the file; and, where the
// cause is known, what the user can do. Empty clauses are dropped, and
// what() joins the rest with "; ".
class SettingsFileError final : public std::system_error {
public:
    SettingsFileError(std::error_code error, std::vector<std::string> clauses);
    const char* what() const noexcept override { return line_.c_str(); }
    const std::vector<std::string>& clauses() const { return clauses_; }

private:
    std::vector<std::string> clauses_;
    std::string line_;
};

// The settings file in the current directory, used as open, read or write,
// close within one handler. Every failure throws SettingsFileError.
//
// A Save is all or nothing: when writing, flushing or closing fails after
// the first byte was written, the bytes the record replaced are put back
// (and a file the Save extended is cut back to its old length) before the
// failure is reported, but only into the file the Save wrote: a name that
// leads elsewhere by then is left alone. The bytes are then read back, and
// the report says what the file holds. From the first write until then, the
// signals that ask the program to end wait, and two Saves of the same file
// come one after the other where the system can lock it.
class SettingsFile {
public:
    explicit SettingsFile(FileAccess& access = systemFileAccess());
    ~SettingsFile();  // closes quietly when a failure left the file open
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Creates an empty file when there is none; never truncates. A file that
    // refuses writing is opened for reading, and writeRecord then fails. A
    // path that names no file (a FIFO, a socket) opens nothing: readRecord
    // and writeRecord then fail, saying what it is.
    void open();
    RendererSettings readRecord();
    // Writes the record over the file's first 28 bytes, continuing after a
    // short write until all are written or the system reports an error.
    void writeRecord(const RendererSettings& settings);
    // Flushes a written record to stable storage before reporting success.
    void close();

    // The file's full path, as open found it.
    const std::string& path() const { return path_; }

private:
    // What a Save replaces: the file's first 28 bytes, or the whole of a
    // shorter file, whose length is then count; and how far the Save's
    // writes reached.
    struct ReplacedBytes {
        RecordBytes bytes{};
        std::size_t count = 0;
        std::size_t reached = 0;
    };

    OpenFile& openFile();
    // Throws, for a failure that wrote nothing.
    [[noreturn]] void failUnchanged(std::error_code error, const std::string& action,
                                    const std::string& cause, const std::string& wayOut = "") const;
    // Throws, for a Save that has begun writing: puts the old bytes back when
    // any were overwritten, and says what the file holds.
    [[noreturn]] void failSave(std::error_code error, const std::string& action,
                               const std::string& detail = "");
    // Puts the replaced bytes back, through the open file or, once it is
    // closed, through the same file opened again; ends closed. Returns what
    // the file holds, as the report says it.
    std::string restore();
    std::string restoreInto(OpenFile& file);

    FileAccess& access_;
    std::string path_;
    std::unique_ptr<OpenFile> file_;
    std::error_code notWritable_;
    std::error_code notAFile_;
    Diagnosis diagnosis_;
    std::optional<ReplacedBytes> replaced_;  // set from a Save's first write on
    std::optional<FileIdentity> written_;    // the file a Save wrote, once closing
    std::optional<TerminationSignalsHeld> signalsHeld_;
};

}  // namespace settings
