#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using settings::RendererSettings;
using settings::SettingsFile;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::writeBytes;

const fs::path kFile = "VrdelD3D.vdl";
constexpr uid_t kNobody = 65534;

// Permission bits bind only a user who cannot override them, so the body runs
// in a child process that first drops root when it has it. Returns what the
// body returned, or why it could not run.
std::string runUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            result = "could not drop root";
        } else if (::geteuid() == 0) {
            result = "still root";
        } else {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        const ssize_t ignored = ::write(channel[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::system_error& error) {
        return error.what();
    }
    return "no error";
}

void load() {
    SettingsFile file;
    file.open();
    file.readRecord();
    file.close();
}

class SettingsFilePermissions : public testing_support::ScratchDirectoryTest {};

TEST_F(SettingsFilePermissions, AReadOnlyFileLoadsButSavingFailsAndKeepsItsBytes) {
    const auto bytes = fieldBytes({640, 480, 2, 1, 0, 0, 1});
    writeBytes(kFile, bytes);
    fs::permissions(kFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const std::string result = runUnprivileged([] {
        SettingsFile loading;
        loading.open();
        if (loading.readRecord() != RendererSettings{640, 480, 2, 1, 0, 0, 1}) {
            return std::string("loaded the wrong record");
        }
        loading.close();
        return failureOf([] {
            SettingsFile saving;
            saving.open();
            saving.writeRecord({800, 600, 0, 0, 1, 0, 0});
            saving.close();
        });
    });

    EXPECT_EQ(result, "could not write \"VrdelD3D.vdl\", which can only be read: Permission denied");
    EXPECT_EQ(readBytes(kFile), bytes);
}

struct OpenRefusal {
    const char* name;
    std::function<void()> prepare;
    bool fileExists;
};

void PrintTo(const OpenRefusal& row, std::ostream* out) { *out << row.name; }

class SettingsFileOpenRefusal : public testing_support::ScratchDirectoryTest,
                                public ::testing::WithParamInterface<OpenRefusal> {};

TEST_P(SettingsFileOpenRefusal, IsAClearErrorAndChangesNothing) {
    GetParam().prepare();
    const auto before = GetParam().fileExists ? readBytes(kFile) : testing_support::Bytes{};

    EXPECT_EQ(runUnprivileged([] { return failureOf(load); }),
              "could not open \"VrdelD3D.vdl\" for reading and writing: Permission denied");

    ASSERT_EQ(fs::exists(kFile), GetParam().fileExists);
    if (GetParam().fileExists) {
        fs::permissions(kFile, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(readBytes(kFile), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SettingsFileOpenRefusal,
    ::testing::Values(
        OpenRefusal{"FileWithoutReadPermission",
                    [] {
                        writeBytes(kFile, fieldBytes({320, 240}));
                        fs::permissions(kFile, fs::perms::owner_write);
                    },
                    true},
        OpenRefusal{"UnwritableDirectoryWithoutFile",
                    [] {
                        fs::permissions(fs::current_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                                fs::perms::group_read | fs::perms::group_exec |
                                                                fs::perms::others_read | fs::perms::others_exec);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

using SettingsFileDevice = testing_support::ScratchDirectoryTest;

TEST_F(SettingsFileDevice, ASaveThatCannotBeStoredIsAnErrorNotASuccess) {
    fs::create_symlink("/dev/full", kFile);
    const std::string failure = failureOf([] {
        SettingsFile file;
        file.open();
        file.writeRecord({800, 600, 0, 0, 1, 0, 0});
        file.close();
    });
    EXPECT_EQ(failure, "could not write \"VrdelD3D.vdl\": No space left on device");
    EXPECT_TRUE(fs::is_symlink(kFile));
}

}  // namespace
