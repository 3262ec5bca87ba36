#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace settings {
namespace {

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

std::string joined(const std::vector<std::string>& clauses) {
    std::string line;
    for (const std::string& clause : clauses) {
        line += (line.empty() ? "" : "; ") + clause;
    }
    return line;
}

// A cause in the user's words, and what the user can do about it; the way
// out is empty where the cause is only the system's reason.
struct Words {
    std::string cause;
    std::string wayOut;
};

const std::string kLeftAsItWas = "the file was left as it was";
const std::string kNoFileMade = "no file was made";

Words refusalWords(const Diagnosis& diagnosis, const std::error_code& error, bool saving) {
    const std::string who = diagnosis.owner.empty() ? "its owner" : diagnosis.owner;
    switch (diagnosis.cause) {
    case Cause::folderNotWritable:
        return {"you may not make files in its folder",
                "start the dialog in a folder you may write"};
    case Cause::otherOwner:
        return {
            "it belongs to another user" + (diagnosis.owner.empty() ? "" : ", " + diagnosis.owner),
            saving ? "ask " + who +
                         " to let you write it, or copy it into a folder of your own and "
                         "start the dialog there"
                   : "ask " + who +
                         " to let you read and write it, or start the dialog in a folder "
                         "of your own"};
    case Cause::markedReadOnly:
        return {"it is marked read-only", "clear its read-only mark and start the dialog again"};
    case Cause::unreadable:
        return {"its permissions do not let you read it",
                "allow yourself to read and write it, or delete it to start from empty "
                "settings"};
    case Cause::readOnlyFileSystem:
        return {"the file system it is on is read-only",
                saving ? "copy it into a folder on a writable disk and start the dialog there"
                       : "start the dialog in a folder on a writable disk"};
    case Cause::heldByAnotherProgram:
        return {"another program holds it open",
                "close the program that holds it (the emulator, perhaps) and start the "
                "dialog again"};
    case Cause::unknown:
        break;
    }
    return {error.message(), ""};
}

// A transfer's failure in the user's words where its meaning is known.
Words transferWords(const std::error_code& error) {
    if (error == std::errc::no_space_on_device) {
        return {"the disk is full", "free some space on the disk and start the dialog again"};
    }
    if (error == std::errc::file_too_large) {
        return {"the file would pass the file-size limit",
                "raise the file-size limit (ulimit -f) and start the dialog again"};
    }
    return {error.message(), ""};
}

const std::string kNotAFileWayOut = "move it away, or start the dialog in another folder";

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

SettingsFileError::SettingsFileError(std::error_code error, std::vector<std::string> clauses)
    : std::system_error(error), clauses_(std::move(clauses)) {
    std::erase(clauses_, std::string());
    line_ = joined(clauses_);
}

SettingsFile::SettingsFile(FileAccess& access) : access_(access) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::open() {
    if (file_ || notAFile_) {
        throw std::logic_error("settings file opened twice");
    }
    path_ = fullPath(kSettingsFileName);
    OpenResult opened = access_.openOrCreate(kSettingsFileName);
    // readRecord or writeRecord reports it, as they know whether the user
    // was loading or saving.
    notAFile_ = opened.notAFile;
    if (!opened.file && notAFile_) {
        return;
    }
    if (!opened.file) {
        const Words words = refusalWords(opened.diagnosis, opened.error, false);
        throw SettingsFileError(
            opened.error,
            {(opened.diagnosis.cause == Cause::folderNotWritable ? "could not create "
                                                                 : "could not open ") +
                 quoted(path_) + ": " + words.cause,
             opened.diagnosis.fileMissing ? kNoFileMade : kLeftAsItWas, words.wayOut});
    }
    file_ = std::move(opened.file);
    notWritable_ = opened.notWritable;
    diagnosis_ = std::move(opened.diagnosis);
    replaced_.reset();
}

RendererSettings SettingsFile::readRecord() {
    if (notAFile_ && !file_) {
        failUnchanged(notAFile_, "could not load", notAFile_.message(), kNotAFileWayOut);
    }
    RecordBytes bytes{};
    const TransferResult read = openFile().readAt(0, bytes);
    if (read.error) {
        failUnchanged(read.error, "could not read", read.error.message());
    }
    return decodeRecord(std::span(bytes).first(read.count));
}

void SettingsFile::writeRecord(const RendererSettings& settings) {
    if (notAFile_) {
        failUnchanged(notAFile_, "could not save", notAFile_.message(), kNotAFileWayOut);
    }
    OpenFile& file = openFile();
    if (notWritable_) {
        const Words words = refusalWords(diagnosis_, notWritable_, true);
        failUnchanged(notWritable_, "could not save", words.cause, words.wayOut);
    }
    // Another Save of this file waits here until this one has closed it, so
    // that the bytes it puts back are never this one's. A file system that
    // has no such locks saves all the same.
    (void)file.lockForWriting(kRecordSize);
    // Read what the record replaces first, so that a failure can put it back.
    ReplacedBytes replaced;
    const TransferResult read = file.readAt(0, replaced.bytes);
    if (read.error) {
        failUnchanged(read.error, "could not read", read.error.message());
    }
    replaced.count = read.count;
    replaced_ = replaced;

    // Write in place, from byte 0. A reader reading at the same moment may still
    // see part old and part new: a write call is not atomic against
    // concurrent readers.
    signalsHeld_.emplace();
    const RecordBytes bytes = encodeRecord(settings);
    const TransferResult written = writeWhole(file, bytes);
    replaced_->reached = written.count;
    if (written.error) {
        const std::string detail = written.count == 0
                                       ? ""
                                       : ": only " + std::to_string(written.count) + " of " +
                                             std::to_string(bytes.size()) + " bytes were written";
        failSave(written.error, "could not write", detail);
    }
}

void SettingsFile::close() {
    if (notAFile_ && !file_) {
        notAFile_.clear();  // Nothing was opened, so nothing is closed.
        return;
    }
    OpenFile& file = openFile();
    if (replaced_) {
        if (const std::error_code error = file.flush()) {
            failSave(error, "could not store", " on disk");
        }
        written_ = file.identity();
    }
    const std::error_code error = file.close();
    file_.reset();
    notAFile_.clear();
    if (error && replaced_) {
        failSave(error, "could not close");
    }
    replaced_.reset();
    signalsHeld_.reset();
    if (error) {
        failUnchanged(error, "could not close", error.message());
    }
}

OpenFile& SettingsFile::openFile() {
    if (!file_) {
        throw std::logic_error("settings file used while closed");
    }
    return *file_;
}

void SettingsFile::failUnchanged(std::error_code error, const std::string& action,
                                 const std::string& cause, const std::string& wayOut) const {
    throw SettingsFileError(error, {action + " " + quoted(path_) + ": " + cause,
                                    notAFile_ ? "it was left as it was" : kLeftAsItWas, wayOut});
}

void SettingsFile::failSave(std::error_code error, const std::string& action,
                            const std::string& detail) {
    const Words words = transferWords(error);
    std::vector<std::string> clauses = {action + " " + quoted(path_) + detail + ": " + words.cause};
    // Restore the old bytes before reporting: the renderer may read the
    // file at any moment, and must not find a record no one chose.
    if (replaced_->reached == 0) {
        file_.reset();
        clauses.push_back(kLeftAsItWas);
    } else {
        clauses.push_back(restore());
    }
    clauses.push_back(words.wayOut);
    replaced_.reset();
    signalsHeld_.reset();
    throw SettingsFileError(error, std::move(clauses));
}

std::string SettingsFile::restore() {
    if (file_) {
        std::unique_ptr<OpenFile> file = std::move(file_);
        return restoreInto(*file);
    }
    // The name may lead to another file by now, or to none: only the file
    // the Save wrote takes its old bytes back.
    OpenResult reopened = access_.openExisting(kSettingsFileName);
    const bool same = reopened.file && written_ && reopened.file->identity() == written_;
    if (same && !reopened.notWritable) {
        return restoreInto(*reopened.file);
    }
    const std::error_code error = same ? reopened.notWritable : reopened.error;
    if (!same && (reopened.file || reopened.notAFile || !written_ ||
                  error == std::errc::no_such_file_or_directory ||
                  error == std::errc::too_many_symbolic_link_levels)) {
        return "its old bytes were not put back, as the file was replaced or removed "
               "meanwhile; the file may hold the new settings";
    }
    return "the file may hold the new settings, as opening it again to put its old bytes back "
           "failed: " +
           error.message();
}

std::string SettingsFile::restoreInto(OpenFile& file) {
    const ReplacedBytes& replaced = *replaced_;
    const std::span<const std::byte> old =
        std::span(replaced.bytes).first(std::min(replaced.count, replaced.reached));
    std::error_code error = writeWhole(file, old).error;
    // This is the only cut the program ever makes, and only of bytes it wrote
    // itself.
    if (!error && replaced.reached > replaced.count) {
        error = file.cutTo(replaced.count);
    }
    if (!error) {
        error = file.flush();
    }
    // What the file holds decides the words, whatever failed on the way.
    std::array<std::byte, kRecordSize + 1> back{};
    const TransferResult read = file.readAt(0, back);
    const bool intact =
        !read.error && read.count >= replaced.count &&
        (replaced.count == kRecordSize || read.count == replaced.count) &&
        std::equal(replaced.bytes.begin(), replaced.bytes.begin() + replaced.count, back.begin());
    const std::error_code closed = file.close();
    if (!error) {
        error = closed;
    }
    if (intact) {
        return error
                   ? kLeftAsItWas +
                         ", though putting its old bytes back reported an error: " + error.message()
                   : kLeftAsItWas;
    }
    if (!error) {
        error = read.error ? read.error : std::make_error_code(std::errc::io_error);
    }
    return "the file may hold part of the new settings, as putting its old bytes back failed "
           "too: " +
           error.message();
}

}  // namespace settings
