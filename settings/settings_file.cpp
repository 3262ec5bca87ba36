#include "settings/settings_file.h"

#include <stdexcept>

namespace settings {

SettingsFile::SettingsFile(FileAccess& access) : access_(access) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::open() {
    if (file_) {
        throw std::logic_error("settings file opened twice");
    }
    OpenResult opened = access_.openOrCreate(kSettingsFileName);
    if (!opened.file) {
        fail(opened.error, "could not open", " for reading and writing");
    }
    file_ = std::move(opened.file);
    notWritable_ = opened.notWritable;
    written_ = false;
}

RendererSettings SettingsFile::readRecord() {
    RecordBytes bytes{};
    const TransferResult read = openFile().readAt(0, bytes);
    if (read.error) {
        fail(read.error, "could not read");
    }
    return decodeRecord(std::span(bytes).first(read.count));
}

void SettingsFile::writeRecord(const RendererSettings& settings) {
    OpenFile& file = openFile();
    if (notWritable_) {
        fail(notWritable_, "could not write", ", which can only be read");
    }
    const RecordBytes bytes = encodeRecord(settings);
    // One call for the whole record, in place. A reader reading at the same
    // moment may still see part old and part new: a write call is not atomic
    // against concurrent readers.
    const TransferResult written = file.writeAt(0, bytes);
    if (written.error) {
        fail(written.error, "could not write");
    }
    if (written.count != bytes.size()) {
        fail(std::make_error_code(std::errc::io_error),
             "could not write", ": only " + std::to_string(written.count) + " of " +
                                    std::to_string(bytes.size()) + " bytes were written");
    }
    written_ = true;
}

void SettingsFile::close() {
    OpenFile& file = openFile();
    if (written_) {
        if (const std::error_code error = file.flush()) {
            fail(error, "could not store", " on disk");
        }
    }
    const std::error_code error = file.close();
    file_.reset();
    if (error) {
        fail(error, "could not close");
    }
}

OpenFile& SettingsFile::openFile() {
    if (!file_) {
        throw std::logic_error("settings file used while closed");
    }
    return *file_;
}

void SettingsFile::fail(std::error_code error, const std::string& action,
                        const std::string& detail) const {
    throw std::system_error(error, action + " \"" + kSettingsFileName + "\"" + detail);
}

}  // namespace settings
