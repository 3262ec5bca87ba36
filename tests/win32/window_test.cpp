// Form1 in a real Win32 window under wine, driven with the messages a user's
// mouse and keyboard produce, and measured in the pixels it shows.
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
#include "win32/win32_dialog.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::Win32Dialog;
using testing_support::writeBytes;
using toolkit::ControlKind;

const fs::path kFile = "VrdelD3D.vdl";
const Bytes kTypical = fieldBytes({640, 480, 2, 1, 0, 0, 1});

// What a user does in the window, one step at a time.
struct Step {
    enum Kind { Click, Key } kind;
    std::string_view control;  // clicked, or holding the focus for a key
    UINT key = 0;
    bool shift = false;
};

Step click(std::string_view control) { return {Step::Click, control}; }
Step key(std::string_view focus, UINT pressed, bool shift = false) { return {Step::Key, focus, pressed, shift}; }

void perform(Win32Dialog& dialog, const Step& step) {
    if (step.kind == Step::Click) {
        dialog.click(step.control);
        return;
    }
    dialog.focus(step.control);
    dialog.key(step.key, step.shift);
}

struct Run {
    const char* name;
    std::optional<Bytes> file;  // none: no file at start
    std::vector<Step> steps;
    Bytes expected;
};

class Win32DialogRun : public testing_support::ScratchDirectoryTest,
                       public ::testing::WithParamInterface<Run> {};

TEST_P(Win32DialogRun, LeavesTheFileAsTheUserChose) {
    if (GetParam().file) {
        writeBytes(kFile, *GetParam().file);
    }
    Win32Dialog dialog;
    dialog.start();
    ASSERT_TRUE(::IsWindowVisible(dialog.window().handle()));
    for (const Step& step : GetParam().steps) {
        perform(dialog, step);
    }
    EXPECT_TRUE(dialog.session().ended());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Win32DialogRun,
    ::testing::Values(
        Run{"TypicalRun", kTypical, {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 2, 1, 1, 0, 1})},
        Run{"NoFileThenCancel", std::nullopt, {click("Option2"), click("Command2")}, {}},
        Run{"NoFileThenChoicesAndSave", std::nullopt, {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 0, 0, 1, 0, 0})},
        Run{"SaveAsLoadedKeepsTheBytes", fieldBytes({640, 480, 2, 1, 0, 2, 1, 77}), {click("Command1")},
            fieldBytes({640, 480, 2, 1, 0, 2, 1, 77})},
        Run{"SaveWithNoDisplayMode", fieldBytes({1920, 1080, 1, 0, 0, 0, 0}), {click("Command1")},
            fieldBytes({0, 0, 1, 0, 0, 0, 0})},
        Run{"FocusAloneSelectsNothing", std::nullopt,
            {key("Option1", VK_TAB), key("Option7", VK_TAB, true), click("Command1")},
            fieldBytes({0, 0, 0, 0, 0, 0, 0})},
        Run{"ClickingAGrayedBoxChecksIt", fieldBytes({320, 240, 0, 2, 2, 0, 0}), {click("Check1"), click("Command1")},
            fieldBytes({320, 240, 0, 1, 2, 0, 0})},
        Run{"EnterSavesWhereverTheFocusIs", kTypical,
            {click("Option5"), key("Check3", VK_SPACE), key("Command2", VK_RETURN)},
            fieldBytes({1024, 768, 2, 1, 0, 1, 1})},
        Run{"EscapeCancels", kTypical, {click("Option5"), key("Check2", VK_ESCAPE)}, kTypical},
        Run{"SpaceTogglesTheFocusedControl", kTypical,
            {key("Check1", VK_SPACE), key("Option9", VK_SPACE), key("Command1", VK_SPACE)},
            fieldBytes({640, 480, 1, 0, 0, 0, 1})},
        Run{"ArrowsMoveTheSelectionWithinAGroup", kTypical,
            {key("Option3", VK_DOWN), key("Option8", VK_UP), click("Command1")},
            fieldBytes({800, 600, 1, 1, 0, 0, 1})},
        Run{"ArrowsWrapAroundWithinTheGroup", fieldBytes({1024, 768, 3, 0, 0, 0, 0}),
            {key("Option5", VK_DOWN), key("Option7", VK_DOWN), key("Check1", VK_DOWN), click("Command1")},
            fieldBytes({320, 200, 0, 0, 0, 0, 0})},
        Run{"AnArrowFromAnUnselectedOptionOnlyMovesTheFocus", kTypical,
            {key("Option1", VK_DOWN), click("Command1")}, kTypical}),
    [](const auto& info) { return std::string(info.param.name); });

class Win32DialogTest : public testing_support::ScratchDirectoryTest {};

TEST_F(Win32DialogTest, ClosingTheWindowWritesNothing) {
    writeBytes(kFile, kTypical);
    Win32Dialog dialog;
    dialog.start();
    dialog.click("Option5");
    dialog.click("Check3");
    ::SendMessageW(dialog.window().handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(dialog.session().ended());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), kTypical);
}

TEST_F(Win32DialogTest, ABadFlagEndsBeforeTheWindowIsShown) {
    const Bytes bytes = fieldBytes({640, 480, 2, 1, 1, 3, 1});
    writeBytes(kFile, bytes);
    Win32Dialog dialog;
    dialog.start();
    EXPECT_FALSE(::IsWindowVisible(dialog.window().handle()));
    EXPECT_EQ(dialog.session().exitStatus(), 1);
    EXPECT_NE(dialog.session().failure().find("\"Clear on swap\""), std::string::npos);
    EXPECT_EQ(readBytes(kFile), bytes);
}

TEST_F(Win32DialogTest, LoadedStatesShowInTheNativeControls) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 2, 0, 1, 0}));
    Win32Dialog dialog;
    dialog.start();
    const auto shown = [&](std::string_view name) { return ::SendMessageW(dialog.control(name), BM_GETCHECK, 0, 0); };
    EXPECT_EQ(shown("Option3"), BST_CHECKED);
    EXPECT_EQ(shown("Option8"), BST_CHECKED);
    EXPECT_EQ(shown("Option1"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check1"), BST_INDETERMINATE);
    EXPECT_EQ(shown("Check2"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check3"), BST_CHECKED);
}

// Real Windows reports a click when an unselected radio button receives the
// focus; wine 8 does not. This stands in for Windows' own button.
LRESULT CALLBACK clickOnFocus(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = ::DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_SETFOCUS && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        ::SendMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
    }
    return result;
}

class Win32FocusClick : public testing_support::ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        dialog_.start();
        for (const auto& control : dialog_.session().form().controls) {
            if (control.kind == ControlKind::OptionButton) {
                ::SetWindowSubclass(dialog_.control(control.name), clickOnFocus, 1, 0);
            }
        }
    }

    Win32Dialog dialog_;
};

// With no file, loading selects "None" and no display mode.
TEST_F(Win32FocusClick, FocusArrivingByKeyOrProgramSelectsNothing) {
    for (const std::string_view name : {"Option1", "Option4", "Option7", "Option9"}) {
        dialog_.focus(name);
    }
    dialog_.focus("Command2");
    dialog_.key(VK_TAB);
    dialog_.key(VK_DOWN);
    dialog_.key(VK_DOWN);
    EXPECT_EQ(dialog_.focused(), "Option3");
    for (const auto& control : dialog_.session().form().controls) {
        if (control.kind == ControlKind::OptionButton) {
            EXPECT_EQ(dialog_.session().controls().optionValue(control.name), control.name == "Option10")
                << control.name;
        }
    }
}

TEST_F(Win32FocusClick, AClickOnAnUnfocusedOptionStillSelectsIt) {
    dialog_.focus("Check1");
    dialog_.click("Option9");
    EXPECT_TRUE(dialog_.session().controls().optionValue("Option9"));
    EXPECT_EQ(dialog_.focused(), "Option9");
}

struct TabCase {
    const char* name;
    std::optional<Bytes> file;
    std::vector<std::string_view> clicks;
    std::vector<std::string> stops;  // from the first Tab stop, Tab by Tab
};

class Win32TabOrder : public testing_support::ScratchDirectoryTest,
                      public ::testing::WithParamInterface<TabCase> {};

std::vector<std::string> tabStops(Win32Dialog& dialog, bool backwards) {
    std::vector<std::string> stops{dialog.focused()};
    for (std::size_t i = 0; i < 8; ++i) {
        dialog.key(VK_TAB, backwards);
        stops.push_back(dialog.focused());
    }
    return stops;
}

TEST_P(Win32TabOrder, FollowsTheTableWithEachOptionGroupOneStop) {
    if (GetParam().file) {
        writeBytes(kFile, *GetParam().file);
    }
    Win32Dialog dialog;
    dialog.start();
    for (const std::string_view name : GetParam().clicks) {
        dialog.click(name);
    }
    dialog.focus(GetParam().stops.front());
    std::vector<std::string> expected = GetParam().stops;
    expected.push_back(expected.front());
    EXPECT_EQ(tabStops(dialog, false), expected);

    std::vector<std::string> backwards(expected.rbegin(), expected.rend());
    dialog.focus(backwards.front());
    EXPECT_EQ(tabStops(dialog, true), backwards);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Win32TabOrder,
    ::testing::Values(
        TabCase{"NoFile", std::nullopt, {},
                {"Option1", "Option10", "Check1", "Check2", "Check3", "Check4", "Command1", "Command2"}},
        TabCase{"AsLoaded", kTypical, {},
                {"Option3", "Option8", "Check1", "Check2", "Check3", "Check4", "Command1", "Command2"}},
        TabCase{"AfterClicks", kTypical, {"Option5", "Option7"},
                {"Option5", "Option7", "Check1", "Check2", "Check3", "Check4", "Command1", "Command2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32DialogTest, TheFirstFocusIsTheFirstTabStop) {
    writeBytes(kFile, kTypical);
    Win32Dialog dialog;
    dialog.start();
    EXPECT_EQ(dialog.focused(), "Option3");
    EXPECT_FALSE(dialog.session().controls().optionValue("Option1"));
}

TEST_F(Win32DialogTest, TheFocusComesBackAfterAnotherWindowWasActive) {
    Win32Dialog dialog;
    dialog.start();
    dialog.focus("Check2");
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ::SetActiveWindow(other);
    EXPECT_EQ(dialog.focused(), "(none)");
    ::SetActiveWindow(dialog.window().handle());
    EXPECT_EQ(dialog.focused(), "Check2");
    ::DestroyWindow(other);
}

}  // namespace
