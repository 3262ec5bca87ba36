#include "settings/settings_file.h"

#include <stdexcept>

namespace settings {

SettingsFile::SettingsFile(FileAccess& access) : access_(access) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::open() {
    if (file_ || notAFile_) {
        throw std::logic_error("settings file opened twice");
    }
    OpenResult opened = access_.openOrCreate(kSettingsFileName);
    // Reported by what was to be done with it: loading or saving.
    notAFile_ = opened.notAFile;
    if (notAFile_) {
        return;
    }
    if (!opened.file) {
        fail(opened.error, "could not open", " for reading and writing");
    }
    file_ = std::move(opened.file);
    notWritable_ = opened.notWritable;
    written_ = false;
}

RendererSettings SettingsFile::readRecord() {
    if (notAFile_) {
        fail(notAFile_, "could not load");
    }
    RecordBytes bytes{};
    const TransferResult read = openFile().readAt(0, bytes);
    if (read.error) {
        fail(read.error, "could not read");
    }
    return decodeRecord(std::span(bytes).first(read.count));
}

void SettingsFile::writeRecord(const RendererSettings& settings) {
    if (notAFile_) {
        fail(notAFile_, "could not save");
    }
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
    if (notAFile_) {
        notAFile_.clear();  // nothing was opened
        return;
    }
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
