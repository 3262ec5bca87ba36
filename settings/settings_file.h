#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "settings/file_access.h"
#include "settings/renderer_settings.h"

namespace settings {

inline constexpr const char* kSettingsFileName = "VrdelD3D.vdl";

// The settings file in the current directory, used as open, read or write,
// close within one handler. Every failure throws std::system_error whose
// message names the operation, the file and the system's reason.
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
    void writeRecord(const RendererSettings& settings);
    // Flushes a written record to stable storage before reporting success.
    void close();

private:
    OpenFile& openFile();
    // Throws "<action> "VrdelD3D.vdl"<detail>: <system's reason>".
    [[noreturn]] void fail(std::error_code error, const std::string& action,
                           const std::string& detail = "") const;

    FileAccess& access_;
    std::unique_ptr<OpenFile> file_;
    std::error_code notWritable_;
    std::error_code notAFile_;
    bool written_ = false;
};

}  // namespace settings
