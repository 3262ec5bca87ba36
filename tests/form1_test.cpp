// Form1's handlers driven through the toolkit-neutral session, as a backend
// feeds it: load, user clicks, close.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/form1.h"
#include "support/faulty_file_access.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::withPath;
using testing_support::writeBytes;

const fs::path kFile = "VrdelD3D.vdl";

class Form1Test : public testing_support::ScratchDirectoryTest {
protected:
    toolkit::FormSession& start() {
        form_.session().raiseLoad();
        return form_.session();
    }
    void click(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) {
            form_.session().userClick(name);
        }
    }

    dialog::Form1 form_;
};

TEST_F(Form1Test, NoFileAndCancelLeavesAnEmptyFile) {
    start();
    click({"Option4", "Command2"});
    EXPECT_TRUE(form_.session().ended());
    EXPECT_EQ(form_.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), Bytes{});
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(Form1Test, NothingHappensOnceTheWindowIsClosed) {
    const Bytes bytes = fieldBytes({640, 480, 2, 1, 0, 0, 1});
    writeBytes(kFile, bytes);
    start();
    form_.session().windowClosed();
    click({"Option5", "Check3", "Command1"});
    EXPECT_EQ(form_.session().performKey("Check3", toolkit::NavigationKey::Enter), "");
    EXPECT_FALSE(form_.session().controls().optionValue("Option5"));
    EXPECT_EQ(form_.session().controls().checkValue("Check3"), toolkit::kUnchecked);
    EXPECT_EQ(form_.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), bytes);
}

struct BadStart {
    const char* name;
    Bytes file;
    const char* message;
};

void PrintTo(const BadStart& row, std::ostream* out) { *out << row.name; }

class Form1BadStart : public testing_support::ScratchDirectoryTest,
                      public ::testing::WithParamInterface<BadStart> {};

TEST_P(Form1BadStart, EndsWithAReportAndLeavesTheFileAlone) {
    writeBytes(kFile, GetParam().file);
    dialog::Form1 form;
    form.session().raiseLoad();
    EXPECT_TRUE(form.session().ended());
    EXPECT_EQ(form.session().exitStatus(), 1);
    EXPECT_EQ(form.session().failure(), withPath(GetParam().message));
    form.session().userClick("Command1");
    EXPECT_EQ(readBytes(kFile), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Form1BadStart,
    ::testing::Values(BadStart{"InvalidCheckState", fieldBytes({640, 480, 2, 3, 0, 0, 1}),
                               "could not load {path}: \"Animated Textures\" is 3, but a check "
                               "box can only be 0 (unchecked), 1 (checked) or 2 (grayed); the "
                               "file was left as it was; correct that value, or delete the file "
                               "to start from empty settings"},
                      BadStart{"OverflowingFlag", fieldBytes({640, 480, 2, 1, 0, 0, 70000}),
                               "could not load {path}: \"Block fills\" is 70000, which is not a "
                               "check-box state (0, 1 or 2); the file was left as it was; correct "
                               "that value, or delete the file to start from empty settings"}),
    [](const auto& info) { return std::string(info.param.name); });

// A Save's end as the user meets it: the status and the report, whether
// the old bytes went back or not, and the file.
struct SaveEnd {
    const char* name;
    testing_support::FileFaults faults;
    int status;
    std::optional<std::string> report;
    Bytes file;
};

void PrintTo(const SaveEnd& row, std::ostream* out) { *out << row.name; }

const std::error_code kNoSpace = std::make_error_code(std::errc::no_space_on_device);
const std::error_code kIoError = std::make_error_code(std::errc::io_error);
const Bytes kLoaded = fieldBytes({640, 480, 2, 1, 0, 0, 1});
const std::string kStoreFailed = "could not store {path} on disk: ";

class Form1SaveEnd : public testing_support::ScratchDirectoryTest,
                     public ::testing::WithParamInterface<SaveEnd> {};

TEST_P(Form1SaveEnd, GivesTheStatusAndTheReport) {
    writeBytes(kFile, kLoaded);
    testing_support::FaultyFileAccess files(GetParam().faults);
    dialog::Form1 form(files);
    form.session().raiseLoad();
    // The first and the last field change, so that a torn record shows.
    form.session().userClick("Option4");  // "800 X 600"
    form.session().userClick("Check4");   // "Block fills"
    form.session().userClick("Command1");

    EXPECT_TRUE(form.session().ended());
    EXPECT_EQ(form.session().exitStatus(), GetParam().status);
    EXPECT_EQ(form.session().failure(),
              GetParam().report ? std::optional(withPath(*GetParam().report)) : std::nullopt);
    EXPECT_EQ(readBytes(kFile), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Form1SaveEnd,
    ::testing::Values(
        SaveEnd{"ShortWrites",
                {.writes = {{10}, {10}}},
                0,
                std::nullopt,
                fieldBytes({800, 600, 2, 1, 0, 0, 0})},
        SaveEnd{"NoSpace",
                {.writes = {{0, kNoSpace}}},
                1,
                "could not write {path}: the disk is full; the file was left as it was; free "
                "some space on the disk and start the dialog again",
                kLoaded},
        SaveEnd{"FlushFails",
                {.flushError = kIoError},
                1,
                kStoreFailed + kIoError.message() + "; the file was left as it was",
                kLoaded},
        SaveEnd{"FlushFailsForTheRestoreToo",
                {.flushError = kIoError, .failingFlushes = 2},
                1,
                kStoreFailed + kIoError.message() +
                    "; the file was left as it was, though putting its old bytes back reported "
                    "an error: " +
                    kIoError.message(),
                kLoaded}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
