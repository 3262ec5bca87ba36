// The Win32 file access refusing as Windows refuses: a read-only file, and a
// file another program holds without sharing; and not refusing a device
// that opened for writing but cannot be queried.
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <windows.h>

#include <gtest/gtest.h>

#include "settings/file_access.h"
#include "settings/settings_file.h"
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

const fs::path kFile = "VrdelD3D.vdl";

// The failure an action raised, whose text must end in the system's reason
// as a clause: no line end, no full stop.
struct Failure {
    std::string message;
    int code = 0;
};

Failure failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::system_error& error) {
        return {error.what(), error.code().value()};
    }
    return {"no error", 0};
}

// A report that gives the system's reason between start and end.
void expectReport(const Failure& failure, const std::string& start, const std::string& end,
                  DWORD code) {
    EXPECT_EQ(failure.code, static_cast<int>(code)) << failure.message;
    ASSERT_EQ(failure.message.rfind(start, 0), 0u) << failure.message;
    ASSERT_TRUE(failure.message.ends_with(end)) << failure.message;
    const std::string reason =
        failure.message.substr(start.size(), failure.message.size() - start.size() - end.size());
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
    EXPECT_NE(reason.back(), '.') << reason;
}

void save(const RendererSettings& record) {
    SettingsFile file;
    file.open();
    file.writeRecord(record);
    file.close();
}

class SettingsFileWin32 : public testing_support::ScratchDirectoryTest {
protected:
    void TearDown() override {
        ::SetFileAttributesW(kFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        ScratchDirectoryTest::TearDown();
    }

    const Bytes bytes_ = fieldBytes({640, 480, 2, 1, 0, 0, 1});
};

TEST_F(SettingsFileWin32, AReadOnlyFileLoadsButSavingFailsAndKeepsItsBytes) {
    writeBytes(kFile, bytes_);
    ASSERT_TRUE(::SetFileAttributesW(kFile.c_str(), FILE_ATTRIBUTE_READONLY));

    SettingsFile loading;
    loading.open();
    EXPECT_EQ(loading.readRecord(), (RendererSettings{640, 480, 2, 1, 0, 0, 1}));
    loading.close();

    const Failure saving = failureOf([] { save({800, 600, 0, 0, 1, 0, 0}); });
    EXPECT_EQ(saving.code, ERROR_ACCESS_DENIED);
    EXPECT_EQ(saving.message, withPath("could not save {path}: it is marked read-only; the file "
                                       "was left as it was; clear its read-only mark and start "
                                       "the dialog again"));
    EXPECT_EQ(readBytes(kFile), bytes_);
}

TEST_F(SettingsFileWin32, AFileHeldWithoutSharingIsAClearErrorAndChangesNothing) {
    writeBytes(kFile, bytes_);
    const HANDLE holder = ::CreateFileW(kFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const Failure loading = failureOf([] {
        SettingsFile file;
        file.open();
    });
    const Failure saving = failureOf([] { save({800, 600, 0, 0, 1, 0, 0}); });
    ::CloseHandle(holder);

    for (const Failure& failure : {loading, saving}) {
        EXPECT_EQ(failure.code, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(failure.message,
                  withPath("could not open {path}: another program holds it open; the file was "
                           "left as it was; close the program that holds it (the emulator, "
                           "perhaps) and start the dialog again"));
    }
    EXPECT_EQ(readBytes(kFile), bytes_);
}

TEST_F(SettingsFileWin32, OthersMayReadAndWriteWhileTheDialogHoldsTheFile) {
    writeBytes(kFile, bytes_);
    SettingsFile file;
    file.open();
    const HANDLE reader = ::CreateFileW(kFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << ::GetLastError();
    ::CloseHandle(reader);
    file.close();
}

// The settings file's name opens another file, as a link in its place
// would.
class RedirectedAccess final : public settings::FileAccess {
public:
    explicit RedirectedAccess(std::string target) : target_(std::move(target)) {}
    settings::OpenResult openOrCreate(const std::string&) override {
        return settings::systemFileAccess().openOrCreate(target_);
    }
    settings::OpenResult openExisting(const std::string&) override {
        return settings::systemFileAccess().openExisting(target_);
    }

private:
    std::string target_;
};

bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// /dev/full opens for reading and writing, but wine cannot query its
// attributes: that must not make it read-only. It loads, and Save refuses
// it as the device it is, writing nothing.
TEST(SettingsFileWin32Device, ADeviceThatCannotBeQueriedLoadsAndIsRefusedAtSave) {
    if (!underWine()) {
        GTEST_SKIP() << "/dev/full is wine's";
    }
    RedirectedAccess access("Z:\\dev\\full");  // wine's drive Z: is the Unix root
    const Failure loading = failureOf([&access] {
        SettingsFile file(access);
        file.open();
        EXPECT_EQ(file.readRecord(), (RendererSettings{}));
        file.close();
    });
    EXPECT_EQ(loading.code, 0) << loading.message;

    const Failure saving = failureOf([&access] {
        SettingsFile file(access);
        file.open();
        file.writeRecord({800, 600, 0, 0, 1, 0, 0});
        file.close();
    });
    EXPECT_EQ(saving.message, withPath("could not save {path}: it is a device, not a file; it was "
                                       "left as it was; move it away, or start the dialog in "
                                       "another folder"));
}

// A refusal whose cause the dialog cannot tell keeps the system's reason,
// as a clause of the line.
TEST(SettingsFileWin32Reason, AnUnknownCauseIsTheSystemsReasonInOneClause) {
    RedirectedAccess access("Z:\\no-such-folder-for-vardel\\VrdelD3D.vdl");
    const Failure loading = failureOf([&access] {
        SettingsFile file(access);
        file.open();
    });
    expectReport(loading, withPath("could not open {path}: "), "; no file was made",
                 ERROR_PATH_NOT_FOUND);
}

// What each refusal Windows gives when opening for writing is taken to
// mean: a user run under wine as root meets none but the read-only mark and
// another program's hold, so the rest are told from the codes alone.
struct RefusalCase {
    const char* name;
    DWORD error;
    DWORD attributes;
    settings::Cause cause;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

class SettingsFileWin32Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SettingsFileWin32Refusal, NamesItsCause) {
    const settings::Diagnosis diagnosis =
        settings::diagnoseRefusal(GetParam().error, GetParam().attributes);
    EXPECT_EQ(diagnosis.cause, GetParam().cause);
    EXPECT_EQ(diagnosis.fileMissing, GetParam().attributes == INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(diagnosis.owner, "");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SettingsFileWin32Refusal,
    ::testing::Values(RefusalCase{"DeniedWithNoFileIsTheFolder", ERROR_ACCESS_DENIED,
                                  INVALID_FILE_ATTRIBUTES, settings::Cause::folderNotWritable},
                      RefusalCase{"DeniedOnAReadOnlyFile", ERROR_ACCESS_DENIED,
                                  FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
                                  settings::Cause::markedReadOnly},
                      RefusalCase{"DeniedOnAPlainFileIsAnotherUsers", ERROR_ACCESS_DENIED,
                                  FILE_ATTRIBUTE_ARCHIVE, settings::Cause::otherOwner},
                      RefusalCase{"SharingViolation", ERROR_SHARING_VIOLATION,
                                  FILE_ATTRIBUTE_NORMAL, settings::Cause::heldByAnotherProgram},
                      RefusalCase{"LockViolation", ERROR_LOCK_VIOLATION, FILE_ATTRIBUTE_NORMAL,
                                  settings::Cause::heldByAnotherProgram},
                      RefusalCase{"WriteProtectedMedium", ERROR_WRITE_PROTECT,
                                  FILE_ATTRIBUTE_NORMAL, settings::Cause::readOnlyFileSystem},
                      RefusalCase{"AnythingElseIsTheSystemsReason", ERROR_BAD_NETPATH,
                                  INVALID_FILE_ATTRIBUTES, settings::Cause::unknown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
