#include "settings/settings_file.h"

#include <algorithm>
#include <stdexcept>

namespace settings {
namespace {

// A system_error whose text is ours from start to end, so that what the
// file holds can follow the system's reason.
class SettingsFileError final : public std::system_error {
public:
    SettingsFileError(std::error_code error, std::string message)
        : std::system_error(error), message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Writes from byte 0 until every byte is written or a call fails. A call
// that writes nothing and reports nothing would be met again for ever: it
// counts as a failure.
TransferResult writeWhole(OpenFile& file, std::span<const std::byte> bytes) {
    TransferResult total;
    while (total.count < bytes.size()) {
        const TransferResult call = file.writeAt(total.count, bytes.subspan(total.count));
        total.count += std::min(call.count, bytes.size() - total.count);
        if (call.error) {
            total.error = call.error;
            break;
        }
        if (call.count == 0) {
            total.error = std::make_error_code(std::errc::io_error);
            break;
        }
    }
    return total;
}

std::string quotedName() { return std::string("\"") + kSettingsFileName + "\""; }

}  // namespace

SettingsFile::SettingsFile(FileAccess& access) : access_(access) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::open() {
    if (file_ || notAFile_) {
        throw std::logic_error("settings file opened twice");
    }
    OpenResult opened = access_.openOrCreate(kSettingsFileName);
    // readRecord or writeRecord reports it, as they know whether the user
    // was loading or saving.
    notAFile_ = opened.notAFile;
    if (notAFile_) {
        return;
    }
    if (!opened.file) {
        fail(opened.error, "could not open", " for reading and writing");
    }
    file_ = std::move(opened.file);
    notWritable_ = opened.notWritable;
    replaced_.reset();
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
    // Read what the record replaces first, so that a failure can put it back.
    ReplacedBytes replaced;
    const TransferResult read = file.readAt(0, replaced.bytes);
    if (read.error) {
        fail(read.error, "could not read");
    }
    replaced.count = read.count;
    replaced_ = replaced;

    // Write in place, from byte 0. A reader reading at the same moment may still
    // see part old and part new: a write call is not atomic against
    // concurrent readers.
    const RecordBytes bytes = encodeRecord(settings);
    const TransferResult written = writeWhole(file, bytes);
    if (written.error) {
        const std::string detail = written.count == 0
                                       ? ""
                                       : ": only " + std::to_string(written.count) + " of " +
                                             std::to_string(bytes.size()) + " bytes were written";
        failSave(written.error, "could not write", detail, written.count > 0);
    }
}

void SettingsFile::close() {
    if (notAFile_) {
        notAFile_.clear();  // Nothing was opened, so nothing is closed.
        return;
    }
    OpenFile& file = openFile();
    if (replaced_) {
        if (const std::error_code error = file.flush()) {
            failSave(error, "could not store", " on disk", true);
        }
    }
    const std::error_code error = file.close();
    file_.reset();
    if (error && replaced_) {
        failSave(error, "could not close", "", true);
    }
    replaced_.reset();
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
    throw SettingsFileError(error, action + " " + quotedName() + detail + ": " + error.message());
}

void SettingsFile::failSave(std::error_code error, const std::string& action,
                            const std::string& detail, bool overwritten) {
    std::string message = action + " " + quotedName() + detail + ": " + error.message();
    // Restore the old bytes before reporting: the renderer may read the
    // file at any moment, and must not find a record no one chose.
    const std::error_code restoreError = overwritten ? restore() : std::error_code{};
    replaced_.reset();
    if (restoreError) {
        message +=
            "; the file may hold part of the new settings, as putting its old bytes back "
            "failed too: " +
            restoreError.message();
    } else {
        message += "; the file was left as it was";
    }
    throw SettingsFileError(error, message);
}

std::error_code SettingsFile::restore() {
    if (!file_) {
        OpenResult reopened = access_.openOrCreate(kSettingsFileName);
        if (!reopened.file) {
            return reopened.notAFile ? reopened.notAFile : reopened.error;
        }
        if (reopened.notWritable) {
            return reopened.notWritable;
        }
        file_ = std::move(reopened.file);
    }
    std::unique_ptr<OpenFile> file = std::move(file_);
    const std::span<const std::byte> old = std::span(replaced_->bytes).first(replaced_->count);
    if (const std::error_code error = writeWhole(*file, old).error) {
        return error;
    }
    // This is the only cut the program ever makes, and only of bytes it wrote
    // itself.
    if (replaced_->count < kRecordSize) {
        if (const std::error_code error = file->cutTo(replaced_->count)) {
            return error;
        }
    }
    if (const std::error_code error = file->flush()) {
        return error;
    }
    return file->close();
}

}  // namespace settings
