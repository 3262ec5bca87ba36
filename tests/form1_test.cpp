// Form1's handlers driven through the toolkit-neutral session, as a backend
// feeds it: load, user clicks, close.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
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
    EXPECT_EQ(form.session().failure(), GetParam().message);
    form.session().userClick("Command1");
    EXPECT_EQ(readBytes(kFile), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Form1BadStart,
    ::testing::Values(BadStart{"InvalidCheckState", fieldBytes({640, 480, 2, 3, 0, 0, 1}),
                               "could not load \"VrdelD3D.vdl\": \"Animated Textures\" is 3, but a "
                               "check box can only be "
                               "0 (unchecked), 1 (checked) or 2 (grayed)"},
                      BadStart{"OverflowingFlag", fieldBytes({640, 480, 2, 1, 0, 0, 70000}),
                               "could not load \"VrdelD3D.vdl\": \"Block fills\" is 70000, which "
                               "is not a check-box state "
                               "(0, 1 or 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

class Form1SaveFailure : public testing_support::ScratchDirectoryTest {
protected:
    const std::error_code noSpace_ = std::make_error_code(std::errc::no_space_on_device);
    testing_support::FaultyFileAccess files_{{.writeError = noSpace_}};
    dialog::Form1 form_{files_};
};

TEST_F(Form1SaveFailure, EndsWithTheReportAndStatusOne) {
    form_.session().raiseLoad();
    form_.session().userClick("Command1");
    EXPECT_TRUE(form_.session().ended());
    EXPECT_EQ(form_.session().exitStatus(), 1);
    EXPECT_EQ(form_.session().failure(), "could not write \"VrdelD3D.vdl\": " + noSpace_.message());
}

}  // namespace
