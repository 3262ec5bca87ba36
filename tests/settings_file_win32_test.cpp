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

void expectReport(const Failure& failure, const std::string& start, DWORD code) {
    EXPECT_EQ(failure.code, static_cast<int>(code)) << failure.message;
    ASSERT_EQ(failure.message.rfind(start, 0), 0u) << failure.message;
    const std::string reason = failure.message.substr(start.size());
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

    expectReport(failureOf([] {
                     save({800, 600, 0, 0, 1, 0, 0});
                 }),
                 "could not write \"VrdelD3D.vdl\", which can only be read: ", ERROR_ACCESS_DENIED);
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
        expectReport(failure, "could not open \"VrdelD3D.vdl\" for reading and writing: ",
                     ERROR_SHARING_VIOLATION);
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

private:
    std::string target_;
};

bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// /dev/full opens for reading and writing, but wine cannot query its
// attributes: that must not make it read-only. That it refuses every write
// shows at Save.
TEST(SettingsFileWin32Device, ADeviceThatCannotBeQueriedLoadsAndItsFullDiskIsReportedAtSave) {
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

    expectReport(failureOf([&access] {
                     SettingsFile file(access);
                     file.open();
                     file.writeRecord({800, 600, 0, 0, 1, 0, 0});
                     file.close();
                 }),
                 "could not write \"VrdelD3D.vdl\": ", ERROR_DISK_FULL);
}

}  // namespace
