/*
 * Puts the settings file through real POSIX conditions: permission bits, foreign ownership,
 * devices, FIFOs, sockets, interrupted calls and two processes saving at once. A test prepares
 * kFile in the scratch directory, loads or saves, and compares the outcome with an expected text,
 * record or set of bytes. Errors travel as strings: failureOf turns a system_error into its
 * message, and runUnprivileged carries a string out of a forked child through a pipe. Expected
 * reports hold a {path} mark that goes through withPath before the comparison. Several
 * expectations depend on whether the run is root's.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/faulty_file_access.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using settings::RendererSettings;
using settings::SettingsFile;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::withPath;
using testing_support::writeBytes;

// SettingsFile is given no path in these tests, so this must stay the name it opens by itself.
// Being relative, it follows the working directory, which a forked child inherits.
const fs::path kFile = "VrdelD3D.vdl";
// Serves as user id and group id alike: runUnprivileged drops to it and the own-file tests give
// files to it, so both uses must keep the same number.
constexpr uid_t kNobody = 65534;

// Permission bits bind only a user who cannot override them, so the body runs
// in a child process that first drops root when it has it. Returns what the
// body returned, or why it could not run.
std::string runUnprivileged(const std::function<std::string()>& body) {
    // channel[0] is the reading end and channel[1] the writing end. After the fork the child keeps
    // the second and the parent the first.
    int channel[2];
    if (::pipe(channel) != 0) {
        // No expected report equals this text or the two about root below, so a body that could
        // not run fails the comparison and shows why.
        return "pipe failed";
    }
    // The child gets a copy of the whole process, so the body, its captures and GetParam() are
    // there without being passed. Nothing it changes in memory comes back, and neither would a
    // failed EXPECT inside the body, which is why bodies return text.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // A body that blocks ends here, and its empty result fails the test.
        ::alarm(10);
        std::string result;
        // The order matters: setuid gives up the privilege that setgroups and setgid need, so it
        // comes last. Without setgroups the child would keep root's supplementary groups, and
        // group bits could still let it in. A run that is not root's skips all three calls.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            result = "could not drop root";
        } else if (::geteuid() == 0) {
            // Asked again after the drop: as root the permission bits would not bind, and the
            // tests would measure nothing.
            result = "still root";
        } else {
            // An exception must not leave this block, or it would unwind into the child's copy of
            // the test runner and carry on there. As text it reaches the parent instead.
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        // A failed write needs no handling, as the parent then sees an empty or shorter string
        // that does not match. Leaving through _exit skips the exit handlers and stdio buffers
        // copied from the parent, so buffered test output is not printed twice.
        const ssize_t ignored = ::write(channel[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent has just closed its own writing end. Had it kept it, the read below would never
    // meet the end of the pipe and would wait forever.
    std::string result;
    char buffer[512];
    // A result longer than the buffer arrives in pieces: 700 bytes take at least two rounds. The
    // loop ends at 0, when the child has gone, or at an error.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe could not
    // exit. The wait also reaps the child; the outcome is judged by the string, not by this
    // status.
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// Turns a system_error into its message, which tests compare whole. Other exceptions pass through:
// a std::logic_error for a wrong record ends the test as an uncaught exception and cannot be taken
// for a report.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::system_error& error) {
        return error.what();
    }
    // Tests compare against this exact text, and saveOnceReleased turns it into exit status 0.
    return "no error";
}

// The record is dropped, as callers ask only whether the three steps succeed. An object that
// throws midway is left to its destructor.
void load() {
    SettingsFile file;
    file.open();
    file.readRecord();
    file.close();
}

// Closing is part of the action, because a save can still fail there, after writeRecord has
// returned.
void save() {
    SettingsFile file;
    file.open();
    file.writeRecord({800, 600, 0, 0, 1, 0, 0});
    file.close();
}

class SettingsFilePermissions : public testing_support::ScratchDirectoryTest {};

TEST_F(SettingsFilePermissions, AReadOnlyFileLoadsButSavingFailsAndKeepsItsBytes) {
    const auto bytes = fieldBytes({640, 480, 2, 1, 0, 0, 1});
    writeBytes(kFile, bytes);
    // Sets the whole mode to 0444. When root runs the test, the read bit for others is what lets
    // the child load root's file at all.
    fs::permissions(kFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const std::string result = runUnprivileged([] {
        SettingsFile loading;
        loading.open();
        if (loading.readRecord() != RendererSettings{640, 480, 2, 1, 0, 0, 1}) {
            // Spelled as std::string so that both returns of the lambda have the type failureOf
            // returns; a bare literal would not compile here.
            return std::string("loaded the wrong record");
        }
        loading.close();
        // Only the saving half is inside failureOf. An error while loading would reach
        // runUnprivileged and come back with "exception: " in front, so it cannot pass for the
        // expected report.
        return failureOf([] {
            SettingsFile saving;
            saving.open();
            saving.writeRecord({800, 600, 0, 0, 1, 0, 0});
            saving.close();
        });
    });

    // Run as root, the file is root's and the body nobody's; otherwise both
    // are the same user's, and the file is only marked read-only.
    EXPECT_EQ(result, withPath(::geteuid() == 0
                                   ? "could not save {path}: it belongs to another user, root; "
                                     "the file was left as it was; ask root to let you write "
                                     "it, or copy it into a folder of your own and start the "
                                     "dialog there"
                                   : "could not save {path}: it is marked read-only; the file "
                                     "was left as it was; clear its read-only mark and start "
                                     "the dialog again"));
    EXPECT_EQ(readBytes(kFile), bytes);
}

// One way to be refused at open. prepare runs in the test's own process, before the child drops
// root, so as root what it makes belongs to root.
struct OpenRefusal {
    const char* name;
    std::function<void()> prepare;
    // Decides whether bytes are compared, whether the file must exist afterwards, and whether the
    // row is skipped without root.
    bool fileExists;
    std::string report;  // run as root, the file is another user's
};

// GoogleTest finds this by argument lookup and prints the row's name in messages; without it the
// struct would appear as raw bytes.
void PrintTo(const OpenRefusal& row, std::ostream* out) { *out << row.name; }

class SettingsFileOpenRefusal : public testing_support::ScratchDirectoryTest,
                                public ::testing::WithParamInterface<OpenRefusal> {};

TEST_P(SettingsFileOpenRefusal, IsAClearErrorAndChangesNothing) {
    GetParam().prepare();
    const auto before = GetParam().fileExists ? readBytes(kFile) : testing_support::Bytes{};

    // The row without a file goes on for any user, since a directory without write bits refuses
    // its own owner too.
    if (GetParam().fileExists && ::geteuid() != 0) {
        GTEST_SKIP() << "the file is another user's only when the test runs as root";
    }
    EXPECT_EQ(runUnprivileged([] { return failureOf(load); }), withPath(GetParam().report));

    // An assertion that stops the test, so that the steps below do not touch a missing file.
    ASSERT_EQ(fs::exists(kFile), GetParam().fileExists);
    if (GetParam().fileExists) {
        // Adds the bit and keeps the others: mode 0200 becomes 0600.
        fs::permissions(kFile, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(readBytes(kFile), before);
    }
}

// The last argument builds the test names, so row names must be unique within the suite and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SettingsFileOpenRefusal,
    ::testing::Values(OpenRefusal{"FileWithoutReadPermission",
                                  [] {
                                      // Two fields make 8 bytes, less than a record, so an open
                                      // that padded the file would show in the comparison.
                                      writeBytes(kFile, fieldBytes({320, 240}));
                                      fs::permissions(kFile, fs::perms::owner_write);
                                  },
                                  true,
                                  "could not open {path}: it belongs to another user, root; the "
                                  "file was left as it was; ask root to let you read and write "
                                  "it, or start the dialog in a folder of your own"},
                      OpenRefusal{"UnwritableDirectoryWithoutFile",
                                  [] {
                                      // Mode 0555 leaves the folder readable and searchable, so
                                      // looking the name up still works and only making the file
                                      // is refused.
                                      fs::permissions(
                                          fs::current_path(),
                                          fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
                                  },
                                  false,
                                  "could not create {path}: you may not make files in its "
                                  "folder; no file was made; start the dialog in a folder you "
                                  "may write"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user's own file, with its owner's permission bits taken away: run as
// root, the file is given to the user the body runs as.
struct OwnFileCase {
    const char* name;
    fs::perms permissions;
    // Returns text instead of being a bare action, so a row can demand that one step succeeds
    // before it reports the failure of the next.
    std::function<std::string()> body;
    std::string report;
};

void PrintTo(const OwnFileCase& row, std::ostream* out) { *out << row.name; }

class SettingsFileOwnFile : public testing_support::ScratchDirectoryTest,
                            public ::testing::WithParamInterface<OwnFileCase> {};

TEST_P(SettingsFileOwnFile, NamesWhatItsPermissionsForbid) {
    const auto bytes = fieldBytes({640, 480, 2, 1, 0, 0, 1});
    writeBytes(kFile, bytes);
    fs::permissions(kFile, GetParam().permissions);
    if (::geteuid() == 0) {
        // Must succeed before the body runs: were the file still root's, the report would speak of
        // another user and hide what this test is about.
        ASSERT_EQ(::chown(kFile.c_str(), kNobody, kNobody), 0);
    }

    EXPECT_EQ(runUnprivileged(GetParam().body), withPath(GetParam().report));

    // Mode 0200 would keep a test that is not root's from reading its own file back.
    fs::permissions(kFile, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(readBytes(kFile), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, SettingsFileOwnFile,
    ::testing::Values(
        OwnFileCase{"NoWriteBitAtSave",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    [] {
                        // Stands outside failureOf, so a file that no longer loads gives an
                        // "exception: " text and not the save report expected here.
                        load();
                        return failureOf(save);
                    },
                    "could not save {path}: it is marked read-only; the file was left as it "
                    "was; clear its read-only mark and start the dialog again"},
        OwnFileCase{"NoReadBitAtLoad", fs::perms::owner_write, [] { return failureOf(load); },
                    "could not open {path}: its permissions do not let you read it; the file "
                    "was left as it was; allow yourself to read and write it, or delete it to "
                    "start from empty settings"}),
    [](const auto& info) { return std::string(info.param.name); });

using SettingsFileDevice = testing_support::ScratchDirectoryTest;

TEST_F(SettingsFileDevice, ASaveThatCannotBeStoredIsAnErrorNotASuccess) {
    // On Linux every write to /dev/full fails for lack of space. The expected report names a
    // device and not a full disk, so the refusal has to rest on the kind of file.
    fs::create_symlink("/dev/full", kFile);
    const std::string failure = failureOf(save);
    EXPECT_EQ(failure, withPath("could not save {path}: it is a device, not a file; it was left "
                                "as it was; move it away, or start the dialog in another folder"));
    // is_symlink looks at the link itself, so a save that swapped it for a regular file would show
    // here.
    EXPECT_TRUE(fs::is_symlink(kFile));
}

TEST_F(SettingsFileDevice, ACharacterDeviceStillLoads) {
    // /dev/zero never reaches an end, so the load has to stop after one record's bytes. Seven zero
    // fields equal a value-initialised record.
    fs::create_symlink("/dev/zero", kFile);
    SettingsFile file;
    file.open();
    EXPECT_EQ(file.readRecord(), RendererSettings{});
    file.close();
}

void makeFifo() {
    // A failed setup throws, so the test stops there and does not go on without its FIFO.
    if (::mkfifo(kFile.c_str(), 0600) != 0) {
        throw std::system_error(errno, std::system_category(), "mkfifo");
    }
}

void makeSocket() {
    // Binding makes the socket's file in the scratch directory. That file stays after the
    // descriptor is closed, as nothing unlinks it, and it is all the tests need.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // string::copy adds no terminator; the zero-initialised structure and the spared last byte
    // provide it. The relative name also keeps the text well within the small fixed sun_path,
    // however deep the scratch directory lies.
    kFile.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    if (bound != 0) {
        throw std::system_error(errno, std::system_category(), "bind");
    }
}

// make runs in the test's process and action in the child. type is what the name must still be
// afterwards, so a refusal that removed or replaced it is caught.
struct NotAFileCase {
    const char* name;
    void (*make)();
    void (*action)();
    const char* report;
    fs::file_type type;
};

void PrintTo(const NotAFileCase& row, std::ostream* out) { *out << row.name; }

class SettingsFileNotAFile : public testing_support::ScratchDirectoryTest,
                             public ::testing::WithParamInterface<NotAFileCase> {};

// The FIFO is owned by the test's user and only readable by the one the body
// runs as, as another user's FIFO would be: opening it for reading alone must not
// wait for a writer.
TEST_P(SettingsFileNotAFile, IsReportedAtOnceAndStaysAsItWas) {
    GetParam().make();
    // Taking away the write bits rules out an open for reading and writing, which on Linux returns
    // at once on a FIFO. A plain open for reading waits for a writer; such a wait would be cut off
    // by the child's alarm and come back as an empty string.
    fs::permissions(kFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(runUnprivileged([] { return failureOf(GetParam().action); }),
              withPath(GetParam().report));

    // Asks for the type without opening anything, as opening the FIFO here could itself block.
    EXPECT_EQ(fs::symlink_status(kFile).type(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFileNotAFile,
    ::testing::Values(
        NotAFileCase{
            "FifoAtLoad", makeFifo, load,
            "could not load {path}: it is a FIFO, not a file; it was left as it was; move it "
            "away, or start the dialog in another folder",
            fs::file_type::fifo},
        NotAFileCase{
            "FifoAtSave", makeFifo, save,
            "could not save {path}: it is a FIFO, not a file; it was left as it was; move it "
            "away, or start the dialog in another folder",
            fs::file_type::fifo},
        NotAFileCase{
            "SocketAtLoad", makeSocket, load,
            "could not load {path}: it is a socket, not a file; it was left as it was; move it "
            "away, or start the dialog in another folder",
            fs::file_type::socket},
        NotAFileCase{
            "SocketAtSave", makeSocket, save,
            "could not save {path}: it is a socket, not a file; it was left as it was; move it "
            "away, or start the dialog in another folder",
            fs::file_type::socket}),
    [](const auto& info) { return std::string(info.param.name); });

// Even for the user who may write it, a FIFO is no place for the settings.
TEST_F(SettingsFileDevice, AWritableFifoIsRefusedWithoutWritingIntoIt) {
    // The owner's read and write bits stay in place, so permissions cannot cause the refusal.
    makeFifo();
    EXPECT_EQ(failureOf(save), withPath("could not save {path}: it is a FIFO, not a file; it was "
                                        "left as it was; move it away, or start the dialog in "
                                        "another folder"));
    EXPECT_TRUE(fs::is_fifo(kFile));
}

using SettingsFileInterruption = testing_support::ScratchDirectoryTest;

TEST_F(SettingsFileInterruption, AFlushInterruptedByASignalIsRetried) {
    // Declared before the file so that it is destroyed after it.
    testing_support::FaultyFileAccess access({.interruptedFlushes = 3});
    SettingsFile file(access);
    file.open();
    file.writeRecord({800, 600, 0, 0, 1, 0, 0});

    // Only the close is inside failureOf, so an error from open or writeRecord would end the test
    // as an exception.
    EXPECT_EQ(failureOf([&] { file.close(); }), "no error");
    // Zero shows that all three interruptions were met; otherwise the test could pass without a
    // retry. The count belongs to the class, not to one object.
    EXPECT_EQ(testing_support::FaultyFileAccess::pendingInterruptions(), 0);
    EXPECT_EQ(readBytes(kFile), fieldBytes({800, 600, 0, 0, 1, 0, 0}));
}

// Linux lists one entry per open descriptor here. The iterator's own descriptor is counted too, in
// both calls alike, so results are fit for comparing with each other but not as exact totals.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// file is the whole content expected afterwards: the old record after a load, the new one after a
// save.
struct InterruptedClose {
    const char* name;
    std::function<void(settings::FileAccess&)> action;
    testing_support::Bytes file;
};

void PrintTo(const InterruptedClose& row, std::ostream* out) { *out << row.name; }

class SettingsFileInterruptedClose : public testing_support::ScratchDirectoryTest,
                                     public ::testing::WithParamInterface<InterruptedClose> {};

// Linux has closed the descriptor when close reports EINTR: the file is
// closed, and whatever was being done goes on.
TEST_P(SettingsFileInterruptedClose, CountsAsClosed) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 1, 0, 0, 1}));
    testing_support::FaultyFileAccess access({.interruptedCloses = 1});
    // Taken after access exists, so whatever it may hold open is in both counts.
    const std::size_t before = openDescriptors();

    EXPECT_EQ(failureOf([&] { GetParam().action(access); }), "no error");

    EXPECT_EQ(testing_support::FaultyFileAccess::pendingInterruptions(), 0);
    // A descriptor left open would make this count one higher.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(readBytes(kFile), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SettingsFileInterruptedClose,
    ::testing::Values(
        InterruptedClose{"Load",
                         [](settings::FileAccess& access) {
                             SettingsFile file(access);
                             file.open();
                             if (file.readRecord() != RendererSettings{640, 480, 2, 1, 0, 0, 1}) {
                                 throw std::logic_error("loaded the wrong record");
                             }
                             file.close();
                         },
                         fieldBytes({640, 480, 2, 1, 0, 0, 1})},
        InterruptedClose{"Save",
                         [](settings::FileAccess& access) {
                             SettingsFile file(access);
                             file.open();
                             file.writeRecord({800, 600, 0, 0, 1, 0, 0});
                             file.close();
                         },
                         fieldBytes({800, 600, 0, 0, 1, 0, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

// Two programs saving the same file at once, released together through one
// pipe, with every write cut to 4 bytes and a pause after each, so that
// their writes would interleave: the file always holds one whole record.
class SettingsFileTwoSaves : public testing_support::ScratchDirectoryTest {};

// Forks a child that waits at the gate, saves once and exits; only the parent returns. Its exit
// status is all that comes back: 0 for a clean save, 1 for a failure or a wrong release.
pid_t saveOnceReleased(const int (&gate)[2], const RendererSettings& record) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::close(gate[1]);
        // Nothing is ever written to the gate. The read returns 0 once no process holds the
        // writing end, which is why the child closed its own copy first: it would otherwise wait
        // for itself. One close by the parent thus frees both children.
        char byte = 0;
        const ssize_t released = ::read(gate[0], &byte, 1);  // 0 once the parent closes its end
        // A 28-byte record takes seven writes of 4 bytes, and seven pauses of 300 microseconds
        // stretch a save to over 2 milliseconds, long enough for the two to overlap.
        testing_support::FaultyFileAccess access(
            {.everyWriteAtMost = 4, .pauseAfterWrite = std::chrono::microseconds(300)});
        const std::string failure = released == 0 ? failureOf([&access, &record] {
            SettingsFile file(access);
            file.open();
            file.writeRecord(record);
            file.close();
        })
                                                  : "not released";
        ::_exit(failure == "no error" ? 0 : 1);
    }
    return child;
}

TEST_F(SettingsFileTwoSaves, NeverMixTheirRecords) {
    // The two records differ in all seven fields, so any mixture of their 4-byte pieces equals
    // neither.
    const RendererSettings first{800, 600, 1, 0, 1, 0, 0};
    const RendererSettings second{1024, 768, 3, 2, 0, 1, 2};
    const auto firstBytes = fieldBytes({800, 600, 1, 0, 1, 0, 0});
    const auto secondBytes = fieldBytes({1024, 768, 3, 2, 0, 1, 2});
    // A slow machine does fewer rounds instead of failing. The limit is looked at between rounds,
    // so a round once begun is finished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 40 && std::chrono::steady_clock::now() < deadline; ++round) {
        // A third record, unlike both others, so a round in which neither save reached the file
        // would show.
        writeBytes(kFile, fieldBytes({640, 480, 2, 1, 0, 0, 1}));
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        // Both children must exist before the parent closes its ends; closing earlier would let
        // the first finish before the second had started.
        const pid_t one = saveOnceReleased(gate, first);
        const pid_t other = saveOnceReleased(gate, second);
        ::close(gate[0]);
        ::close(gate[1]);
        int oneStatus = 0;
        int otherStatus = 0;
        ::waitpid(one, &oneStatus, 0);
        ::waitpid(other, &otherStatus, 0);

        // A child killed by its alarm has not exited normally, and WEXITSTATUS means something
        // only for one that has.
        ASSERT_TRUE(WIFEXITED(oneStatus) && WEXITSTATUS(oneStatus) == 0) << "round " << round;
        ASSERT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0) << "round " << round;
        const auto bytes = readBytes(kFile);
        // Either record may win, as the order of the two saves is left open.
        ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes)
            << "round " << round << " left a record neither Save wrote";
    }
}

}  // namespace
