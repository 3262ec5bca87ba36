#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>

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
using testing_support::writeBytes;

const fs::path kFile = "VrdelD3D.vdl";

RendererSettings load(settings::FileAccess& access = settings::systemFileAccess()) {
    SettingsFile file(access);
    file.open();
    const RendererSettings record = file.readRecord();
    file.close();
    return record;
}

void save(const RendererSettings& record, settings::FileAccess& access = settings::systemFileAccess()) {
    SettingsFile file(access);
    file.open();
    file.writeRecord(record);
    file.close();
}

// Ten distinct fields, more than a record holds, so a file of any length
// up to 40 bytes is a prefix of these.
const Bytes kTenFields = fieldBytes({320, 240, 3, 1, 0, 2, 1, 99, 98, 97});

struct LengthCase {
    const char* name;
    std::size_t length;
    RendererSettings expected;
};

void PrintTo(const LengthCase& row, std::ostream* out) { *out << row.name; }

Bytes fileOfLength(std::size_t length) {
    Bytes bytes(kTenFields.begin(), kTenFields.begin() + std::min(length, kTenFields.size()));
    bytes.resize(length, 0xAB);
    return bytes;
}

class SettingsFileLength : public testing_support::ScratchDirectoryTest,
                           public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SettingsFileLength, ReadsOnlyTheFieldsTheFileWhollyHolds) {
    writeBytes(kFile, fileOfLength(GetParam().length));
    EXPECT_EQ(load(), GetParam().expected);
}

TEST_P(SettingsFileLength, WriteReplacesTheFirst28BytesAndKeepsTheRest) {
    const Bytes before = fileOfLength(GetParam().length);
    writeBytes(kFile, before);

    save({1024, 768, 2, 0, 1, 2, 1});

    Bytes expected = fieldBytes({1024, 768, 2, 0, 1, 2, 1});
    if (before.size() > expected.size()) {
        expected.insert(expected.end(), before.begin() + 28, before.end());
    }
    EXPECT_EQ(readBytes(kFile), expected);
}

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
    ASSERT_TRUE(fs::is_regular_file(kFile));
    EXPECT_EQ(fs::file_size(kFile), 0u);
}

TEST_F(SettingsFileTest, OpeningAloneNeverTruncatesOrExtends) {
    const Bytes bytes = fileOfLength(9);
    writeBytes(kFile, bytes);
    SettingsFile file;
    file.open();
    file.close();
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(SettingsFileTest, FieldsAreLittleEndianTwosComplement) {
    writeBytes(kFile, {0xFF, 0xFF, 0xFF, 0xFF,  0x00, 0x00, 0x00, 0x80,  0xFF, 0xFF, 0xFF, 0x7F,
                       0x78, 0x56, 0x34, 0x12,  0x00, 0x03, 0x00, 0x00,  0xFE, 0xFF, 0xFF, 0xFF,
                       0x01, 0x00, 0x00, 0x00});
    const RendererSettings expected{-1, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), 0x12345678, 768, -2, 1};
    EXPECT_EQ(load(), expected);
}

TEST_F(SettingsFileTest, WritingTheRecordReadReproducesTheBytesExactly) {
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF,  0x00, 0x00, 0x00, 0x80,  0xFF, 0xFF, 0xFF, 0x7F,
                         0x78, 0x56, 0x34, 0x12,  0x00, 0x03, 0x00, 0x00,  0xFE, 0xFF, 0xFF, 0xFF,
                         0x01, 0x00, 0x00, 0x00,  0xDE, 0xAD};
    writeBytes(kFile, bytes);
    save(load());
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(SettingsFileTest, SavedDataIsFlushedBeforeCloseSucceeds) {
    testing_support::FaultyFileAccess access;
    save({640, 480, 2, 1, 0, 0, 1}, access);
    EXPECT_EQ(access.flushes(), 1);
    EXPECT_EQ(readBytes(kFile), fieldBytes({640, 480, 2, 1, 0, 0, 1}));
}

struct FolderCase {
    const char* name;
    void (*action)();
    const char* report;
};

void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }

class SettingsFileFolder : public testing_support::ScratchDirectoryTest,
                           public ::testing::WithParamInterface<FolderCase> {};

TEST_P(SettingsFileFolder, IsReportedAsAFolderAndStaysOne) {
    fs::create_directory(kFile);
    try {
        GetParam().action();
        ADD_FAILURE() << "a folder served as the settings file";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().report);
    }
    EXPECT_TRUE(fs::is_directory(kFile));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SettingsFileFolder,
    ::testing::Values(FolderCase{"Load", [] { load(); },
                                 "could not load \"VrdelD3D.vdl\": it is a folder, not a file"},
                      FolderCase{"Save", [] { save({800, 600, 0, 0, 1, 0, 0}); },
                                 "could not save \"VrdelD3D.vdl\": it is a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteFault {
    const char* name;
    testing_support::FileFaults faults;
    const char* message;
};

void PrintTo(const WriteFault& row, std::ostream* out) { *out << row.name; }

class SettingsFileWriteFault : public testing_support::ScratchDirectoryTest,
                               public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SettingsFileWriteFault, IsReportedAsAFailureNamingTheFile) {
    writeBytes(kFile, fieldBytes({320, 200, 0, 0, 0, 0, 0}));
    testing_support::FaultyFileAccess access(GetParam().faults);
    try {
        save({800, 600, 1, 1, 1, 1, 1}, access);
        FAIL() << "a failed save reported success";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
        EXPECT_TRUE(error.code());
    }
}

const std::error_code kNoSpace = std::make_error_code(std::errc::no_space_on_device);
const std::error_code kIoError = std::make_error_code(std::errc::io_error);

INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsFileWriteFault,
    ::testing::Values(
        WriteFault{"ShortWrite", {.shortWrite = 12}, "could not write \"VrdelD3D.vdl\": only 12 of 28 bytes were written"},
        WriteFault{"WriteFails", {.writeError = kNoSpace}, "could not write \"VrdelD3D.vdl\": "},
        WriteFault{"FlushFails", {.flushError = kIoError}, "could not store \"VrdelD3D.vdl\" on disk: "},
        WriteFault{"CloseFails", {.closeError = kIoError}, "could not close \"VrdelD3D.vdl\": "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
