#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "settings/file_access.h"
#include "settings/renderer_settings.h"

namespace settings {

inline constexpr const char* kSettingsFileName = "VrdelD3D.vdl";

// The settings file in the current directory, used as open, read or write,
// close within one handler. Every failure throws std::system_error whose
// message names the operation, the file and the system's reason.
//
// A Save is all or nothing: when writing, flushing or closing fails after
// the first byte was written, the bytes the record replaced are put back
// (and a file the Save extended is cut back to its old length) before the
// failure is reported. From the first write on, the report ends in what
// the file holds: "the file was left as it was", or, when putting the old
// bytes back failed too, "the file may hold part of the new settings" with
// that second reason.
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

private:
    // What a Save replaces: the file's first 28 bytes, or the whole of a
    // shorter file, whose length is then count.
    struct ReplacedBytes {
        RecordBytes bytes{};
        std::size_t count = 0;
    };

    OpenFile& openFile();
    // Throws "<action> "VrdelD3D.vdl"<detail>: <system's reason>".
    [[noreturn]] void fail(std::error_code error, const std::string& action,
                           const std::string& detail = "") const;
    // fail, for a Save that has begun writing: puts the old bytes back when
    // any were overwritten, and says what the file holds.
    [[noreturn]] void failSave(std::error_code error, const std::string& action,
                               const std::string& detail, bool overwritten);
    // Puts the replaced bytes back, through the open file or, once it is
    // closed, through the file opened again; ends closed.
    std::error_code restore();

    FileAccess& access_;
    std::unique_ptr<OpenFile> file_;
    std::error_code notWritable_;
    std::error_code notAFile_;
    std::optional<ReplacedBytes> replaced_;  // set from a Save's first write on
};

}  // namespace settings
