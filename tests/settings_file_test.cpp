/*
 * Checks the record's byte layout and the promise that a save either stores the whole record or
 * leaves the old bytes, with a report that says which. The helpers load and save run a full open,
 * transfer and close; starting files are cut from kTenFields, and FaultyFileAccess plays scripted
 * failures into the calls. Tables pair a fault with a report and a resulting file, and
 * expectedFile works that file out from the bytes present before. The last groups cover a restore
 * that fails itself and a name that leads elsewhere once the close fails.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <system_error>
#include <tuple>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/faulty_file_access.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using settings::RendererSettings;
using settings::SettingsFile;
using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::withPath;
using testing_support::writeBytes;

// At namespace scope, so the captureless lambdas in the tables below can use it and still convert
// to plain function pointers.
const fs::path kFile = "VrdelD3D.vdl";

// Uses the real system unless a test passes its own access. The record is returned after the
// close, so a close that fails is not hidden by a good read.
RendererSettings load(settings::FileAccess& access = settings::systemFileAccess()) {
    SettingsFile file(access);
    file.open();
    const RendererSettings record = file.readRecord();
    file.close();
    return record;
}

// Lets exceptions through; saveFailure and the folder test turn them into text.
void save(const RendererSettings& record,
          settings::FileAccess& access = settings::systemFileAccess()) {
    SettingsFile file(access);
    file.open();
    file.writeRecord(record);
    file.close();
}

// Ten distinct fields, more than a record holds, so a file of any length
// up to 40 bytes is a prefix of these.
const Bytes kTenFields = fieldBytes({320, 240, 3, 1, 0, 2, 1, 99, 98, 97});

// expected holds zero for each field the file does not wholly contain.
struct LengthCase {
    const char* name;
    std::size_t length;
    RendererSettings expected;
};

void PrintTo(const LengthCase& row, std::ostream* out) { *out << row.name; }

Bytes fileOfLength(std::size_t length) {
    // min keeps the range inside kTenFields. A length of 9 gives 320, 240 and the first byte of
    // the third field.
    Bytes bytes(kTenFields.begin(), kTenFields.begin() + std::min(length, kTenFields.size()));
    // Past 40 bytes the rest is 0xAB, which is neither zero nor part of a field above, so a tail
    // that was cleared or moved would show.
    bytes.resize(length, 0xAB);
    return bytes;
}

class SettingsFileLength : public testing_support::ScratchDirectoryTest,
                           public ::testing::WithParamInterface<LengthCase> {};

// A field counts only when all four of its bytes are there. With 9 bytes the third field has its
// low byte 03, and a reader that took it would give 3 where 0 is expected; with 27 bytes the last
// field would likewise give 1.
TEST_P(SettingsFileLength, ReadsOnlyTheFieldsTheFileWhollyHolds) {
    writeBytes(kFile, fileOfLength(GetParam().length));
    EXPECT_EQ(load(), GetParam().expected);
}

// The result depends on the old length: 0 or 9 bytes grow to 28, 28 are replaced exactly, and 40
// keep their last 12.
TEST_P(SettingsFileLength, WriteReplacesTheFirst28BytesAndKeepsTheRest) {
    const Bytes before = fileOfLength(GetParam().length);
    writeBytes(kFile, before);

    save({1024, 768, 2, 0, 1, 2, 1});

    Bytes expected = fieldBytes({1024, 768, 2, 0, 1, 2, 1});
    // For a shorter file, begin() + 28 would lie past the end, so the tail is added only where
    // there is one.
    if (before.size() > expected.size()) {
        expected.insert(expected.end(), before.begin() + 28, before.end());
    }
    EXPECT_EQ(readBytes(kFile), expected);
}

// The eight lengths run through both tests above, giving sixteen. They lie on and beside the
// edges: nothing, whole fields, one byte over a field, one byte short of a record, and beyond it.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SettingsFileLength,
    ::testing::Values(LengthCase{"Empty", 0, {}},
                      LengthCase{"OneField", 4, {320, 0, 0, 0, 0, 0, 0}},
                      LengthCase{"TwoFields", 8, {320, 240, 0, 0, 0, 0, 0}},
                      LengthCase{"PartialThirdField", 9, {320, 240, 0, 0, 0, 0, 0}},
                      LengthCase{"PartialLastField", 27, {320, 240, 3, 1, 0, 2, 0}},
                      LengthCase{"ExactRecord", 28, {320, 240, 3, 1, 0, 2, 1}},
                      LengthCase{"TrailingBytes", 40, {320, 240, 3, 1, 0, 2, 1}},
                      LengthCase{"OneMebibyte", 1 << 20, {320, 240, 3, 1, 0, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

using SettingsFileTest = testing_support::ScratchDirectoryTest;

TEST_F(SettingsFileTest, OpeningWithNoFileCreatesAnEmptyOneAndReadsZeros) {
    EXPECT_EQ(load(), RendererSettings{});
    // Stops the test if there is no file, since file_size would throw on a missing one.
    ASSERT_TRUE(fs::is_regular_file(kFile));
    EXPECT_EQ(fs::file_size(kFile), 0u);
}

TEST_F(SettingsFileTest, OpeningAloneNeverTruncatesOrExtends) {
    // Nine bytes are neither whole fields nor a whole record, so rounding the length up or down
    // would change the file.
    const Bytes bytes = fileOfLength(9);
    writeBytes(kFile, bytes);
    SettingsFile file;
    file.open();
    file.close();
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(SettingsFileTest, FieldsAreLittleEndianTwosComplement) {
    // The values tell byte orders apart: 78 56 34 12 must read as 0x12345678, and 00 03 00 00 as 3
    // * 256 = 768. 00 00 00 80 sets just the sign bit and gives the smallest int32, while FE FF FF
    // FF gives -2.
    writeBytes(kFile, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF,
                       0xFF, 0x7F, 0x78, 0x56, 0x34, 0x12, 0x00, 0x03, 0x00, 0x00,
                       0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00});
    const RendererSettings expected{-1,
                                    std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(),
                                    0x12345678,
                                    768,
                                    -2,
                                    1};
    EXPECT_EQ(load(), expected);
}

TEST_F(SettingsFileTest, WritingTheRecordReadReproducesTheBytesExactly) {
    // The same extreme values as above and two more bytes, 30 in all. Fields have to pass through
    // without being clamped or corrected, and the two bytes after the record must survive.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF,
                         0xFF, 0x7F, 0x78, 0x56, 0x34, 0x12, 0x00, 0x03, 0x00, 0x00,
                         0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xDE, 0xAD};
    writeBytes(kFile, bytes);
    // The argument is evaluated first, so the load has closed the file before the save opens it.
    save(load());
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(SettingsFileTest, SavedDataIsFlushedBeforeCloseSucceeds) {
    testing_support::FaultyFileAccess access;
    save({640, 480, 2, 1, 0, 0, 1}, access);
    // Exactly one flush for a save that goes well; a save that skipped it would leave the bytes
    // equal and still be caught here.
    EXPECT_EQ(access.flushes(), 1);
    EXPECT_EQ(readBytes(kFile), fieldBytes({640, 480, 2, 1, 0, 0, 1}));
}

struct FolderCase {
    const char* name;
    // A plain function pointer. load returns a value and save takes a record, so the rows wrap
    // them in lambdas of the right type.
    void (*action)();
    const char* report;
};

void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }

class SettingsFileFolder : public testing_support::ScratchDirectoryTest,
                           public ::testing::WithParamInterface<FolderCase> {};

TEST_P(SettingsFileFolder, IsReportedAsAFolderAndStaysOne) {
    // A directory under the settings file's own name, so the open meets it in place of a file.
    fs::create_directory(kFile);
    try {
        GetParam().action();
        // Records the failure and goes on, so the check that the folder is still there runs as
        // well.
        ADD_FAILURE() << "a folder served as the settings file";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), withPath(GetParam().report));
    }
    EXPECT_TRUE(fs::is_directory(kFile));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SettingsFileFolder,
    ::testing::Values(FolderCase{"Load", [] { load(); },
                                 "could not load {path}: it is a folder, not a file; it was left "
                                 "as it was; move it away, or start the dialog in another folder"},
                      FolderCase{"Save",
                                 [] {
                                     save({800, 600, 0, 0, 1, 0, 0});
                                 },
                                 "could not save {path}: it is a folder, not a file; it was left "
                                 "as it was; move it away, or start the dialog in another folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// Full disk and size limit have wording of their own in the expected reports, so their message()
// is not quoted there.
const std::error_code kNoSpace = std::make_error_code(std::errc::no_space_on_device);
// Reports quote this code's message() as it is. The text differs between platforms, so the tables
// ask for it and do not spell it out.
const std::error_code kIoError = std::make_error_code(std::errc::io_error);
const std::error_code kTooLarge = std::make_error_code(std::errc::file_too_large);

// Every field differs from the old file's, so that any byte left unwritten
// shows.
const Bytes kNewBytes = fieldBytes({800, 600, 1, 0, 1, 0, 0});
// Decoded from the bytes above so that the two forms of the new record cannot drift apart. It must
// stay below kNewBytes, as these constants are initialised in the order they stand.
const RendererSettings kNewRecord = settings::decodeRecord(std::as_bytes(std::span(kNewBytes)));
const std::string kLeftAsItWas = "; the file was left as it was";
// The reason why the restore failed is added straight after this text.
const std::string kRestoreFailed =
    "; the file may hold part of the new settings, as putting its old bytes back failed too: ";
// Holds reason, state of the file and advice in one, so it fits only reports where the old bytes
// are back.
const std::string kDiskFull =
    "the disk is full; the file was left as it was; free some space on the disk and start the "
    "dialog again";

// The bytes of `front` written at offset 0 over `file`.
Bytes overwritten(Bytes file, const Bytes& front) {
    // Grows the file and never cuts it: 8 old bytes under 28 new ones give 28, while 40 stay 40
    // and keep their last 12.
    file.resize(std::max(file.size(), front.size()));
    std::copy(front.begin(), front.end(), file.begin());
    return file;
}

// What the file holds after a Save that the fault let through or stopped.
enum class Leaves { newRecord, oldBytes, firstTenBytesNew };

// Lets a failed comparison say in words what the file should have held.
std::ostream& operator<<(std::ostream& out, Leaves leaves) {
    switch (leaves) {
    case Leaves::newRecord:
        return out << "the new record";
    case Leaves::oldBytes:
        return out << "the old bytes";
    case Leaves::firstTenBytesNew:
        return out << "ten new bytes over the old";
    }
    return out;
}

// Works from the bytes present before, so one row of faults serves for any starting length.
Bytes expectedFile(Leaves leaves, const Bytes& before) {
    switch (leaves) {
    case Leaves::newRecord:
        return overwritten(before, kNewBytes);
    case Leaves::oldBytes:
        return before;
    case Leaves::firstTenBytesNew:
        // Ten bytes are two whole fields and half of the third. Over an 8-byte file they leave 10
        // bytes, over a 40-byte file still 40.
        return overwritten(before, Bytes(kNewBytes.begin(), kNewBytes.begin() + 10));
    }
    return {};
}

// One scripted failure, the report it must give and what the file must hold afterwards.
struct SaveFault {
    const char* name;
    testing_support::FileFaults faults;
    std::string report;  // empty when the Save succeeds
    Leaves leaves;
};

void PrintTo(const SaveFault& row, std::ostream* out) { *out << row.name; }

// Has no colon at its end, unlike the next two, because a count of written bytes may follow before
// the reason. All three must stand above kSaveFaults, which is built from them.
const std::string kWriteFailed = "could not write {path}";
const std::string kStoreFailed = "could not store {path} on disk: ";
const std::string kCloseFailed = "could not close {path}: ";

// Each entry in writes scripts one write call: how many bytes it takes, then perhaps an error.
// Calls past the list go through whole, so {10} leaves 18 bytes to a second write, and three tens
// take 10, 10 and 8. Writes that put old bytes back draw on the same list: in
// ShortWritesThenFlushFails the tens serve the save, and the fives a restore of up to 30 bytes.
// Where flush or close fails, the new bytes were already written, so the restore has a whole
// record to undo.
const SaveFault kSaveFaults[] = {
    {"ShortWriteThenWhole", {.writes = {{10}}}, "", Leaves::newRecord},
    {"EveryWriteCutToTenBytes", {.writes = {{10}, {10}, {10}}}, "", Leaves::newRecord},
    {"ShortWriteThenError",
     {.writes = {{10}, {0, kNoSpace}}},
     kWriteFailed + ": only 10 of 28 bytes were written: " + kDiskFull,
     Leaves::oldBytes},
    {"ErrorAfterSomeBytes",
     {.writes = {{20, kIoError}}},
     kWriteFailed + ": only 20 of 28 bytes were written: " + kIoError.message() + kLeftAsItWas,
     Leaves::oldBytes},
    // A restore that waited for more than one byte would leave this one.
    {"ErrorAfterOneByte",
     {.writes = {{1, kIoError}}},
     kWriteFailed + ": only 1 of 28 bytes were written: " + kIoError.message() + kLeftAsItWas,
     Leaves::oldBytes},
    {"ErrorBeforeAnyByte",
     {.writes = {{0, kNoSpace}}},
     kWriteFailed + ": " + kDiskFull,
     Leaves::oldBytes},
    // A file-size limit (ulimit -f) cuts the first write at the limit and
    // refuses the next.
    {"FileSizeLimitAfterTenBytes",
     {.writes = {{10}, {0, kTooLarge}}},
     kWriteFailed +
         ": only 10 of 28 bytes were written: the file would pass the file-size limit; the file "
         "was left as it was; raise the file-size limit (ulimit -f) and start the dialog again",
     Leaves::oldBytes},
    {"WriteOfNothingWithoutError",
     {.writes = {{10}, {0}}},
     kWriteFailed + ": only 10 of 28 bytes were written: " + kIoError.message() + kLeftAsItWas,
     Leaves::oldBytes},
    {"FlushFails",
     {.flushError = kIoError},
     kStoreFailed + kIoError.message() + kLeftAsItWas,
     Leaves::oldBytes},
    {"ShortWritesThenFlushFails",
     {.writes = {{10}, {10}, {10}, {5}, {5}, {5}, {5}, {5}, {5}}, .flushError = kNoSpace},
     kStoreFailed + kDiskFull,
     Leaves::oldBytes},
    {"CloseFails",
     {.closeError = kIoError},
     kCloseFailed + kIoError.message() + kLeftAsItWas,
     Leaves::oldBytes},
    // The old bytes read back from the file, but the system could not say
    // that they reached the disk.
    {"FlushFailsForTheRestoreToo",
     {.flushError = kIoError, .failingFlushes = 2},
     kStoreFailed + kIoError.message() + kLeftAsItWas +
         ", though putting its old bytes back reported an error: " + kIoError.message(),
     Leaves::oldBytes},
};

class SettingsFileSaveFault
    : public testing_support::ScratchDirectoryTest,
      public ::testing::WithParamInterface<std::tuple<SaveFault, std::size_t>> {};

// Gives the report of a failed save, or an empty text to match the rows where the save succeeds.
std::string saveFailure(const RendererSettings& record, settings::FileAccess& access) {
    try {
        save(record, access);
    } catch (const std::system_error& error) {
        // The report must come with a real error code, as callers may look at the code and not at
        // the text.
        EXPECT_TRUE(error.code()) << error.what();
        return error.what();
    }
    return "";
}

TEST_P(SettingsFileSaveFault, IsAllOrNothingAndSaysWhatTheFileHolds) {
    const auto& [row, length] = GetParam();
    const Bytes before = fileOfLength(length);
    writeBytes(kFile, before);
    testing_support::FaultyFileAccess access(row.faults);

    EXPECT_EQ(saveFailure(kNewRecord, access), withPath(row.report));
    // Read after the save's object is gone, so the comparison sees the final state, including
    // anything its destructor did.
    EXPECT_EQ(readBytes(kFile), expectedFile(row.leaves, before)) << row.leaves;
}

// Twelve faults times four lengths make 48 tests. The lengths stand for an empty file, one shorter
// than a record, an exact one and one with a tail. For 0 and 8 bytes the restore must also cut the
// file back, since the save may have made it longer.
INSTANTIATE_TEST_SUITE_P(Faults, SettingsFileSaveFault,
                         ::testing::Combine(::testing::ValuesIn(kSaveFaults),
                                            ::testing::Values(0, 8, 28, 40)),
                         [](const auto& info) {
                             // Gives names such as FlushFails_28Bytes; joining both parts keeps
                             // them unique.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "Bytes";
                         });

// Where putting the old bytes back fails at their write, the file keeps
// what the failed Save wrote: an empty file has no bytes to put back.
class SettingsFileRestoreFault : public testing_support::ScratchDirectoryTest,
                                 public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SettingsFileRestoreFault, ReportsBothReasonsAndLeavesWhatWasWritten) {
    const Bytes before = fileOfLength(GetParam());
    writeBytes(kFile, before);
    // The first write takes ten bytes and the second finds the disk full. The third entry then
    // meets the restore's own write, so the ten new bytes stay in the file.
    testing_support::FaultyFileAccess access({.writes = {{10}, {0, kNoSpace}, {0, kIoError}}});

    // The order is reason, state of the file, reason of the failed restore, advice. kDiskFull
    // cannot be used here, as it says that the file was left as it was.
    EXPECT_EQ(saveFailure(kNewRecord, access),
              withPath(kWriteFailed + ": only 10 of 28 bytes were written: the disk is full" +
                       kRestoreFailed + kIoError.message() +
                       "; free some space on the disk and start the dialog again"));
    EXPECT_EQ(readBytes(kFile), expectedFile(Leaves::firstTenBytesNew, before));
}

INSTANTIATE_TEST_SUITE_P(Lengths, SettingsFileRestoreFault, ::testing::Values(8, 28, 40),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

// Another program's file, as the name may lead to by the time a failed
// close is met.
const fs::path kOtherFile = "other.bin";
const fs::path kOurFile = "ours.vdl";  // where the Save's file went

// 55 bytes running from 0x40 to 0x76. The length matches neither a record nor the 40-byte old
// file, so a write into these bytes, a cut or an extension would show.
Bytes otherProgramsBytes() {
    Bytes bytes(55);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(0x40 + i);
    }
    return bytes;
}

// replace runs from within the failing close, after the new record has been written and before the
// old bytes would go back.
struct Replacement {
    const char* name;
    void (*replace)();
    // What the name leads to afterwards: nothing, or the other file's bytes.
    bool nameLeadsToTheOtherFile;
};

void PrintTo(const Replacement& row, std::ostream* out) { *out << row.name; }

class SettingsFileReplacedBeforeRestore : public testing_support::ScratchDirectoryTest,
                                          public ::testing::WithParamInterface<Replacement> {};

// The close fails once the name leads elsewhere: nothing is written there,
// the Save's own file keeps the new record it stored, and the report says
// that the old bytes did not go back.
TEST_P(SettingsFileReplacedBeforeRestore, WritesNothingIntoWhatTheNameNowLeadsTo) {
    // Forty bytes, so that the tail after the record is checked in the renamed file as well.
    const Bytes before = fileOfLength(40);
    writeBytes(kFile, before);
    testing_support::FaultyFileAccess access(
        {.closeError = kIoError, .onFailingClose = GetParam().replace});

    EXPECT_EQ(saveFailure(kNewRecord, access),
              withPath(kCloseFailed + kIoError.message() +
                       "; its old bytes were not put back, as the file was replaced or removed "
                       "meanwhile; the file may hold the new settings"));
    // Read under the name it was moved to: 28 new bytes and the 12 old ones behind them.
    EXPECT_EQ(readBytes(kOurFile), overwritten(before, kNewBytes));
    if (GetParam().nameLeadsToTheOtherFile) {
        EXPECT_EQ(readBytes(kFile), otherProgramsBytes());
    } else {
        // symlink_status does not follow links, so even a dangling link under the old name would
        // fail this.
        EXPECT_FALSE(fs::exists(fs::symlink_status(kFile)));
    }
    // True only for the row with the link. Reading the target by its own name shows that nothing
    // was written through the link.
    if (fs::exists(kOtherFile)) {
        EXPECT_EQ(readBytes(kOtherFile), otherProgramsBytes());
    }
}

// Rows rename the save's file and do not delete it, so that its bytes can be read afterwards under
// kOurFile.
const Replacement kReplacements[] = {
    {"Removed", [] { fs::rename(kFile, kOurFile); }, false},
    {"ReplacedByAnotherFile",
     [] {
         // The name has to be free first: writing to it before the rename would go into the save's
         // own file.
         fs::rename(kFile, kOurFile);
         writeBytes(kFile, otherProgramsBytes());
     },
     true},
#ifndef _WIN32
    {"ReplacedByALink",
     [] {
         fs::rename(kFile, kOurFile);
         writeBytes(kOtherFile, otherProgramsBytes());
         // The target is relative and is resolved from the link's own folder, which holds both
         // files.
         fs::create_symlink(kOtherFile, kFile);
     },
     true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Replacements, SettingsFileReplacedBeforeRestore,
                         ::testing::ValuesIn(kReplacements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
