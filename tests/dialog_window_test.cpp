// Form1 in a real window of whichever toolkit the test program links, driven
// as a user would, checked by the file it leaves and where the focus goes.
#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/dialog_driver.h"
#include "support/focus_mark.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::DialogDriver;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::UserKey;
using testing_support::WindowPicture;
using testing_support::writeBytes;
using toolkit::Modifiers;

const fs::path kFile = "VrdelD3D.vdl";
const Bytes kTypical = fieldBytes({640, 480, 2, 1, 0, 0, 1});

// What a user does in the window, one step at a time, and where the focus
// is seen to be between steps.
struct Step {
    enum class Action { Click, Focus, Key, Press, Down, Up, Repeat, ExpectFocus, ExpectDefault };
    Action action;
    std::string_view
        control;  // clicked, given the focus (for a key), expected to have it or to look the default
    UserKey key = UserKey::Tab;
    Modifiers held = Modifiers::None;
};

Step click(std::string_view control) { return {Step::Action::Click, control}; }
Step focusOn(std::string_view control) { return {Step::Action::Focus, control}; }
Step key(std::string_view focus, UserKey pressed, Modifiers held = Modifiers::None) {
    return {Step::Action::Key, focus, pressed, held};
}
// A key wherever the focus is now.
Step press(UserKey pressed) { return {Step::Action::Press, {}, pressed}; }
// A key's press alone on the control, its release alone wherever the focus
// is now, and what the keyboard's repeat makes of it while it is held.
Step keyDown(std::string_view focus, UserKey pressed, Modifiers held = Modifiers::None) {
    return {Step::Action::Down, focus, pressed, held};
}
Step keyUp(UserKey released, Modifiers held = Modifiers::None) {
    return {Step::Action::Up, {}, released, held};
}
Step keyRepeat(UserKey held) { return {Step::Action::Repeat, {}, held}; }
Step focusIs(std::string_view control) { return {Step::Action::ExpectFocus, control}; }
// The one push button drawn as the default.
Step defaultIs(std::string_view control) { return {Step::Action::ExpectDefault, control}; }

void perform(DialogDriver& dialog, const Step& step) {
    switch (step.action) {
    case Step::Action::Click:
        dialog.click(step.control);
        break;
    case Step::Action::Focus:
        dialog.focus(step.control);
        break;
    case Step::Action::Key:
        dialog.focus(step.control);
        dialog.key(step.key, step.held);
        break;
    case Step::Action::Press:
        dialog.key(step.key);
        break;
    case Step::Action::Down:
        dialog.focus(step.control);
        dialog.keyDown(step.key, step.held);
        break;
    case Step::Action::Up:
        dialog.keyUp(step.key, step.held);
        break;
    case Step::Action::Repeat:
        dialog.keyRepeat(step.key);
        break;
    case Step::Action::ExpectFocus:
        EXPECT_EQ(dialog.focused(), step.control);
        break;
    case Step::Action::ExpectDefault:
        EXPECT_EQ(dialog.drawnAsDefault(), std::vector<std::string>{std::string(step.control)});
        break;
    }
}

class DialogWindowTest : public testing_support::ScratchDirectoryTest {
protected:
    DialogDriver& start(const std::optional<Bytes>& file) {
        if (file) {
            writeBytes(kFile, *file);
        }
        dialog_->start();
        return *dialog_;
    }

    std::unique_ptr<DialogDriver> dialog_ = testing_support::makeDialogDriver();
};

struct Run {
    const char* name;
    std::optional<Bytes> file;  // none: no file at start
    std::vector<Step> steps;
    Bytes expected;
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.name; }

class DialogRun : public DialogWindowTest, public ::testing::WithParamInterface<Run> {};

TEST_P(DialogRun, LeavesTheFileAsTheUserChose) {
    DialogDriver& dialog = start(GetParam().file);
    ASSERT_TRUE(dialog.shown());
    for (const Step& step : GetParam().steps) {
        perform(dialog, step);
    }
    EXPECT_TRUE(dialog.session().ended());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DialogRun,
    ::testing::Values(
        Run{"TypicalRun",
            kTypical,
            {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 2, 1, 1, 0, 1})},
        Run{"NoFileThenCancel", std::nullopt, {click("Option2"), click("Command2")}, {}},
        Run{"NoFileThenChoicesAndSave",
            std::nullopt,
            {click("Option4"), click("Check2"), click("Command1")},
            fieldBytes({800, 600, 0, 0, 1, 0, 0})},
        Run{"SaveAsLoadedKeepsTheBytes",
            fieldBytes({640, 480, 2, 1, 0, 2, 1, 77}),
            {click("Command1")},
            fieldBytes({640, 480, 2, 1, 0, 2, 1, 77})},
        Run{"SaveWithNoDisplayMode",
            fieldBytes({1920, 1080, 1, 0, 0, 0, 0}),
            {click("Command1")},
            fieldBytes({0, 0, 1, 0, 0, 0, 0})},
        Run{"FocusAloneSelectsNothing",
            std::nullopt,
            {key("Option1", UserKey::Tab), key("Option7", UserKey::BackTab), click("Command1")},
            fieldBytes({0, 0, 0, 0, 0, 0, 0})},
        Run{"ClickingAGrayedBoxChecksIt",
            fieldBytes({320, 240, 0, 2, 2, 0, 0}),
            {click("Check1"), click("Command1")},
            fieldBytes({320, 240, 0, 1, 2, 0, 0})},
        Run{"EnterOnACheckBoxSaves",
            kTypical,
            {click("Option5"), key("Check3", UserKey::Space), key("Check3", UserKey::Return)},
            fieldBytes({1024, 768, 2, 1, 0, 1, 1})},
        Run{"EnterOnAnOptionSaves",
            kTypical,
            {key("Option3", UserKey::Down), key("Option4", UserKey::Return)},
            fieldBytes({800, 600, 2, 1, 0, 0, 1})},
        Run{"EnterOnSaveSaves",
            kTypical,
            {click("Option5"), key("Command1", UserKey::Return)},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"EnterOnCancelWritesNothing",
            kTypical,
            {click("Option5"), key("Command2", UserKey::Return)},
            kTypical},
        Run{"EnterOnCancelWritesNoFileEither",
            std::nullopt,
            {click("Option5"), key("Command2", UserKey::Return)},
            {}},
        Run{"EnterAfterTabbingToCancelWritesNothing",
            kTypical,
            {click("Option5"), key("Command1", UserKey::Tab), focusIs("Command2"),
             press(UserKey::Return)},
            kTypical},
        Run{"EnterAfterTabbingOnFromCancelSaves",
            kTypical,
            {click("Option5"), key("Command2", UserKey::Tab), focusIs("Option5"),
             press(UserKey::Return)},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"EscapeCancels",
            kTypical,
            {click("Option5"), key("Check2", UserKey::Escape)},
            kTypical},
        Run{"SpaceTogglesTheFocusedControl",
            kTypical,
            {key("Check1", UserKey::Space), key("Option9", UserKey::Space),
             key("Command1", UserKey::Space)},
            fieldBytes({640, 480, 1, 0, 0, 0, 1})},
        Run{"ArrowsMoveTheSelectionWithinAGroup",
            kTypical,
            {key("Option3", UserKey::Down), key("Option8", UserKey::Up), click("Command1")},
            fieldBytes({800, 600, 1, 1, 0, 0, 1})},
        Run{"ArrowsWrapAroundWithinTheGroup",
            fieldBytes({1024, 768, 3, 0, 0, 0, 0}),
            {key("Option5", UserKey::Down), key("Option7", UserKey::Down),
             key("Check1", UserKey::Down), click("Command1")},
            fieldBytes({320, 200, 0, 0, 0, 0, 0})},
        Run{"AnArrowFromAnUnselectedOptionOnlyMovesTheFocus",
            kTypical,
            {key("Option1", UserKey::Down), focusIs("Option2"), key("Option2", UserKey::Right),
             focusIs("Option3"), key("Option1", UserKey::Left), focusIs("Option5"),
             key("Option5", UserKey::Up), focusIs("Option4"), key("Option10", UserKey::Up),
             focusIs("Option7"), key("Option7", UserKey::Right), focusIs("Option10"),
             click("Command1")},
            kTypical},
        Run{"LeftAndRightFollowTheScreenInDisplayMode",
            kTypical,
            {key("Option3", UserKey::Right), focusIs("Option4"), key("Option4", UserKey::Right),
             focusIs("Option5"), key("Option5", UserKey::Left), key("Option4", UserKey::Left),
             key("Option3", UserKey::Left), focusIs("Option2"), click("Command1")},
            fieldBytes({320, 240, 2, 1, 0, 0, 1})},
        // On screen "None" is at the top, though the Tab order runs upwards.
        Run{"LeftAndRightFollowTheScreenInTextures",
            fieldBytes({640, 480, 3, 0, 0, 0, 0}),
            {key("Option7", UserKey::Right), focusIs("Option10"), key("Option10", UserKey::Left),
             focusIs("Option7"), key("Option7", UserKey::Left), focusIs("Option8"),
             key("Option8", UserKey::Left), click("Command1")},
            fieldBytes({640, 480, 1, 0, 0, 0, 0})},
        Run{"ArrowsOnOtherControlsDoNothing",
            kTypical,
            {key("Check1", UserKey::Down), focusIs("Check1"), key("Command2", UserKey::Left),
             focusIs("Command2"), click("Command1")},
            kTypical},
        Run{"TabEntersAnUnselectedPaletteGroupAtCompletePaletteWithoutSelecting",
            fieldBytes({640, 480, 7, 0, 0, 0, 0}),
            {key("Option3", UserKey::Tab), focusIs("Option7"), key("Option7", UserKey::Tab),
             focusIs("Check1"), click("Command1")},
            fieldBytes({640, 480, 0, 0, 0, 0, 0})},
        Run{"BackTabFromAnOptionAnArrowReachedLeavesTheGroup",
            kTypical,
            {key("Option5", UserKey::Up), focusIs("Option4"), press(UserKey::BackTab),
             focusIs("Command2"), click("Command1")},
            kTypical},
        Run{"TabWithShiftHeldGoesBack",
            kTypical,
            {key("Check1", UserKey::Tab, Modifiers::Shift), focusIs("Option8"),
             press(UserKey::Down), click("Command1")},
            fieldBytes({640, 480, 3, 1, 0, 0, 1})},
        // Held with Ctrl, Alt or Meta a key is someone else's shortcut: a
        // plain key after it shows that neither the focus nor the selection
        // moved.
        Run{"CtrlDownNeitherMovesNorSelects",
            kTypical,
            {key("Option3", UserKey::Down, Modifiers::Ctrl), focusIs("Option3"),
             press(UserKey::Down), click("Command1")},
            fieldBytes({800, 600, 2, 1, 0, 0, 1})},
        Run{"CtrlTabLeavesTheFocus",
            kTypical,
            {key("Option3", UserKey::Tab, Modifiers::Ctrl), focusIs("Option3"),
             press(UserKey::Down), click("Command1")},
            fieldBytes({800, 600, 2, 1, 0, 0, 1})},
        Run{"AltDownNeitherMovesNorSelects",
            kTypical,
            {key("Option8", UserKey::Down, Modifiers::Alt), focusIs("Option8"),
             press(UserKey::Down), click("Command1")},
            fieldBytes({640, 480, 3, 1, 0, 0, 1})},
        Run{"MetaTabLeavesTheFocus",
            kTypical,
            {key("Check1", UserKey::Tab, Modifiers::Meta), focusIs("Check1"), press(UserKey::Space),
             click("Command1")},
            fieldBytes({640, 480, 2, 0, 0, 0, 1})},
        Run{"CtrlEnterSavesNothing",
            kTypical,
            {click("Option5"), key("Check1", UserKey::Return, Modifiers::Ctrl), click("Command2")},
            kTypical},
        Run{"AltOrMetaEnterSavesNothing",
            kTypical,
            {click("Option5"), key("Check1", UserKey::Return, Modifiers::Alt),
             key("Command1", UserKey::Return, Modifiers::Meta), click("Command2")},
            kTypical},
        Run{"EnterWithCtrlAltOrMetaOnCancelCancelsNothing",
            kTypical,
            {click("Option5"), key("Command2", UserKey::Return, Modifiers::Ctrl),
             key("Command2", UserKey::Return, Modifiers::Alt),
             key("Command2", UserKey::Return, Modifiers::Meta), click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"KeypadEnterSaves",
            kTypical,
            {click("Option5"), key("Check2", UserKey::KeypadEnter)},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"KeypadEnterWithCtrlSavesNothing",
            kTypical,
            {click("Option5"), key("Check2", UserKey::KeypadEnter, Modifiers::Ctrl),
             click("Command2")},
            kTypical},
        // Space with Ctrl or Meta held is someone else's shortcut, and with
        // Alt the window system's: no control toggles, no button is pressed.
        // The Save after it shows that Cancel was not pressed either.
        Run{"CtrlSpaceTogglesAndPressesNothing",
            kTypical,
            {click("Option5"), key("Check1", UserKey::Space, Modifiers::Ctrl),
             key("Option9", UserKey::Space, Modifiers::Ctrl),
             key("Command2", UserKey::Space, Modifiers::Ctrl), focusIs("Command2"),
             click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"MetaSpaceTogglesAndPressesNothing",
            kTypical,
            {click("Option5"), key("Check2", UserKey::Space, Modifiers::Meta),
             key("Option10", UserKey::Space, Modifiers::Meta),
             key("Command2", UserKey::Space, Modifiers::Meta), focusIs("Command2"),
             click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"AltSpaceTogglesAndPressesNothing",
            kTypical,
            {click("Option5"), key("Check4", UserKey::Space, Modifiers::Alt),
             key("Option7", UserKey::Space, Modifiers::Alt),
             key("Command2", UserKey::Space, Modifiers::Alt), focusIs("Command2"),
             click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"SpaceWithCtrlAltOrMetaOnSaveSavesNothing",
            kTypical,
            {click("Option5"), key("Command1", UserKey::Space, Modifiers::Ctrl),
             key("Command1", UserKey::Space, Modifiers::Alt),
             key("Command1", UserKey::Space, Modifiers::Meta), click("Command2")},
            kTypical},
        Run{"SpaceWithShiftStillToggles",
            kTypical,
            {key("Check2", UserKey::Space, Modifiers::Shift),
             key("Option9", UserKey::Space, Modifiers::Shift), click("Command1")},
            fieldBytes({640, 480, 1, 1, 1, 0, 1})},
        // Space acts as it comes up, on the control it went down on, as on
        // every platform: Cancel held while the focus leaves it is not
        // pressed, and the Save after it shows so.
        Run{"SpaceClicksOnlyWhenReleased",
            kTypical,
            {click("Option5"), keyDown("Command2", UserKey::Space), press(UserKey::Tab),
             focusIs("Option5"), keyUp(UserKey::Space), click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"SpaceReleasedWithoutItsPressClicksNothing",
            kTypical,
            {click("Option5"), focusOn("Command2"), keyUp(UserKey::Space), click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"SpacePressedWithCtrlClicksNothingWhenReleasedAlone",
            kTypical,
            {click("Option5"), keyDown("Command2", UserKey::Space, Modifiers::Ctrl),
             keyUp(UserKey::Space), click("Command1")},
            fieldBytes({1024, 768, 2, 1, 0, 0, 1})},
        Run{"SpaceHeldTogglesOnce",
            kTypical,
            {keyDown("Check2", UserKey::Space), keyRepeat(UserKey::Space), keyUp(UserKey::Space),
             click("Command1")},
            fieldBytes({640, 480, 2, 1, 1, 0, 1})},
        // A click on an option already selected, or twice on a box, leaves
        // its state as it was, whatever the toolkit showed meanwhile.
        Run{"ClickingTheSelectedOptionsAndABoxTwiceKeepsThem",
            kTypical,
            {click("Option3"), click("Option8"), click("Check2"), click("Check2"),
             click("Command1")},
            kTypical}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWindowTest, ClosingTheWindowWritesNothing) {
    DialogDriver& dialog = start(kTypical);
    dialog.click("Option5");
    dialog.click("Check3");
    dialog.closeByWindowSystem();
    EXPECT_TRUE(dialog.session().ended());
    EXPECT_EQ(dialog.session().exitStatus(), 0);
    EXPECT_EQ(readBytes(kFile), kTypical);
}

TEST_F(DialogWindowTest, ABadFlagEndsBeforeTheWindowIsShown) {
    const Bytes bytes = fieldBytes({640, 480, 2, 1, 1, 3, 1});
    DialogDriver& dialog = start(bytes);
    EXPECT_FALSE(dialog.shown());
    EXPECT_EQ(dialog.session().exitStatus(), 1);
    EXPECT_EQ(dialog.session().failure(),
              testing_support::withPath(
                  "could not load {path}: \"Clear on swap\" is 3, but a check box can only be 0 "
                  "(unchecked), 1 (checked) or 2 (grayed); the file was left as it was; correct "
                  "that value, or delete the file to start from empty settings"));
    EXPECT_EQ(dialog.session().boxText(),
              testing_support::withPath(
                  "Could not load {path}: \"Clear on swap\" is 3, but a check box can only be 0 "
                  "(unchecked), 1 (checked) or 2 (grayed).\n\nThe file was left as it "
                  "was.\n\nCorrect that value, or delete the file to start from empty "
                  "settings."));
    EXPECT_EQ(readBytes(kFile), bytes);
}

// The button drawn as the default follows the focus: the one Enter presses.
struct LookCase {
    const char* name;
    std::vector<Step> steps;  // each ends in where the default look is expected
};

void PrintTo(const LookCase& lookCase, std::ostream* out) { *out << lookCase.name; }

class DialogDefaultLook : public DialogWindowTest,
                          public ::testing::WithParamInterface<LookCase> {};

TEST_P(DialogDefaultLook, FollowsTheButtonEnterPresses) {
    DialogDriver& dialog = start(kTypical);
    for (const Step& step : GetParam().steps) {
        perform(dialog, step);
    }
    EXPECT_FALSE(dialog.session().ended());
    EXPECT_EQ(readBytes(kFile), kTypical);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DialogDefaultLook,
    ::testing::Values(
        LookCase{"SaveAtStart", {focusIs("Option3"), defaultIs("Command1")}},
        LookCase{"CancelWhileFocused", {focusOn("Command2"), defaultIs("Command2")}},
        LookCase{
            "BackToSaveWhenTheFocusLeavesCancel",
            {focusOn("Command2"), defaultIs("Command2"), focusOn("Check2"), defaultIs("Command1")}},
        LookCase{"WithTabAndBackTab",
                 {key("Command1", UserKey::Tab), defaultIs("Command2"), press(UserKey::Tab),
                  focusIs("Option3"), defaultIs("Command1"), press(UserKey::BackTab),
                  defaultIs("Command2"), press(UserKey::BackTab), focusIs("Command1"),
                  defaultIs("Command1")}},
        LookCase{"AClickTakesTheFocusAndTheLook",
                 {focusOn("Command2"), click("Check1"), focusIs("Check1"), defaultIs("Command1")}},
        LookCase{"AnArrowWithinAGroup",
                 {focusOn("Command2"), key("Option8", UserKey::Down), focusIs("Option7"),
                  defaultIs("Command1")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogWindowTest, TheFirstFocusIsTheFirstTabStop) {
    DialogDriver& dialog = start(kTypical);
    EXPECT_EQ(dialog.focused(), "Option3");
    EXPECT_FALSE(dialog.session().controls().optionValue("Option1"));
}

struct TabCase {
    const char* name;
    std::optional<Bytes> file;
    std::vector<std::string_view> clicks;
    std::vector<std::string> stops;  // from the first Tab stop, Tab by Tab
};

void PrintTo(const TabCase& tabCase, std::ostream* out) { *out << tabCase.name; }

class DialogTabOrder : public DialogWindowTest, public ::testing::WithParamInterface<TabCase> {};

std::vector<std::string> tabStops(DialogDriver& dialog, UserKey key, std::size_t count) {
    std::vector<std::string> stops{dialog.focused()};
    for (std::size_t i = 0; i < count; ++i) {
        dialog.key(key);
        stops.push_back(dialog.focused());
    }
    return stops;
}

TEST_P(DialogTabOrder, FollowsTheTableWithEachOptionGroupOneStop) {
    DialogDriver& dialog = start(GetParam().file);
    for (const std::string_view name : GetParam().clicks) {
        dialog.click(name);
    }
    std::vector<std::string> expected = GetParam().stops;
    expected.push_back(expected.front());
    dialog.focus(expected.front());
    EXPECT_EQ(tabStops(dialog, UserKey::Tab, expected.size() - 1), expected);

    const std::vector<std::string> backwards(expected.rbegin(), expected.rend());
    dialog.focus(backwards.front());
    EXPECT_EQ(tabStops(dialog, UserKey::BackTab, backwards.size() - 1), backwards);
}

INSTANTIATE_TEST_SUITE_P(Files, DialogTabOrder,
                         ::testing::Values(TabCase{"NoFile",
                                                   std::nullopt,
                                                   {},
                                                   {"Option1", "Option10", "Check1", "Check2",
                                                    "Check3", "Check4", "Command1", "Command2"}},
                                           TabCase{"AsLoaded",
                                                   kTypical,
                                                   {},
                                                   {"Option3", "Option8", "Check1", "Check2",
                                                    "Check3", "Check4", "Command1", "Command2"}},
                                           TabCase{"NoPaletteSelected",
                                                   fieldBytes({640, 480, 7, 0, 0, 0, 0}),
                                                   {},
                                                   {"Option3", "Option7", "Check1", "Check2",
                                                    "Check3", "Check4", "Command1", "Command2"}},
                                           TabCase{"AfterClicks",
                                                   kTypical,
                                                   {"Option5", "Option7"},
                                                   {"Option5", "Option7", "Check1", "Check2",
                                                    "Check3", "Check4", "Command1", "Command2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

bool inside(const toolkit::PixelRect& rect, int x, int y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

// What changed between two pictures of one window, and where.
struct PictureChange {
    int changed = 0;
    int outside = 0;  // changed, but in none of the rectangles given
    std::string firstOutside;
    std::vector<int> inEach;  // changed pixels in each rectangle
};

PictureChange compare(const WindowPicture& before, const WindowPicture& after,
                      const std::vector<toolkit::PixelRect>& rects) {
    PictureChange change;
    change.inEach.assign(rects.size(), 0);
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(before.width) +
                static_cast<std::size_t>(x);
            if (before.pixels[at] == after.pixels[at]) {
                continue;
            }
            ++change.changed;
            bool covered = false;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                if (inside(rects[i], x, y)) {
                    ++change.inEach[i];
                    covered = true;
                }
            }
            if (!covered && change.outside++ == 0) {
                std::ostringstream where;
                where << "(" << x << ", " << y << ")";
                change.firstOutside = where.str();
            }
        }
    }
    return change;
}

// The push buttons drawn as the default in one list and not in the other.
std::vector<std::string> defaultLookMoved(std::vector<std::string> before,
                                          std::vector<std::string> after) {
    std::vector<std::string> moved;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(moved));
    return moved;
}

testing_support::PixelAt pixelsOf(const WindowPicture& picture) {
    return [&picture](int x, int y) {
        return picture
            .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                    static_cast<std::size_t>(x)];
    };
}

// The focused control shows a mark anyone can see: a solid border at least
// one logical pixel wide, inside the control, whose every pixel contrasts
// 3:1 or more with the same pixel unfocused.
void expectFocusMark(DialogDriver& dialog, const WindowPicture& focused,
                     const WindowPicture& unfocused, std::string_view name) {
    // The picture has the window's device pixels, 96 logical ones per inch.
    const int scale = focused.width / toolkit::clientRect(dialog.session().form(), 96).width;
    constexpr int kLeastSide = 6;  // in logical pixels: a border round something
    const std::optional<testing_support::FocusMark> mark = testing_support::findFocusMark(
        pixelsOf(focused), pixelsOf(unfocused), dialog.pictured(name), scale, kLeastSide * scale);
    EXPECT_TRUE(mark) << name << " shows no focus mark of " << testing_support::kMarkContrast
                      << ":1, " << scale << " pixels wide";
}

// A key that moves the focus, from where and to where, in the typical file's
// window: "640 X 480" and "Multi palette" selected.
struct FocusMove {
    const char* name;
    std::string_view from;
    UserKey key;
    std::string_view to;
};

void PrintTo(const FocusMove& move, std::ostream* out) { *out << move.name; }

class DialogFocusLook : public DialogWindowTest, public ::testing::WithParamInterface<FocusMove> {};

// The window shows where a key took the focus: the control that lost it
// and the one that got it both change, and nothing else does but a push
// button whose default look moved with the focus.
TEST_P(DialogFocusLook, OnlyTheControlsTheFocusLeftAndReachedChange) {
    const FocusMove& move = GetParam();
    DialogDriver& dialog = start(kTypical);
    // Once the keyboard has moved the focus, every platform shows it.
    dialog.key(UserKey::Tab);
    dialog.key(UserKey::BackTab);
    dialog.focus(move.from);
    ASSERT_EQ(dialog.focused(), move.from);
    const std::vector<std::string> defaultBefore = dialog.drawnAsDefault();
    const std::optional<WindowPicture> before = dialog.picture();
    dialog.key(move.key);
    ASSERT_EQ(dialog.focused(), move.to);
    const std::optional<WindowPicture> after = dialog.picture();
    if (!before || !after) {
        return;  // A driver with no window shows the focus alone.
    }
    ASSERT_EQ(before->width, after->width);
    ASSERT_EQ(before->height, after->height);

    const std::vector<std::string> defaultAfter = dialog.drawnAsDefault();
    std::vector<std::string> allowed{std::string(move.from), std::string(move.to)};
    for (const std::string& button : defaultLookMoved(defaultBefore, defaultAfter)) {
        allowed.push_back(button);
    }
    std::vector<toolkit::PixelRect> rects;
    for (const std::string& name : allowed) {
        rects.push_back(dialog.pictured(name));
    }
    const PictureChange change = compare(*before, *after, rects);
    EXPECT_GT(change.changed, 0) << "the window's pixels did not change";
    EXPECT_EQ(change.outside, 0) << "pixels changed outside " << testing::PrintToString(allowed)
                                 << ", first at " << change.firstOutside;
    // A style may draw the focused push button as it draws the default one
    // (Fusion does): one that stays the default may look as it did.
    const auto staysDefault = [&](std::string_view name) {
        return std::count(defaultBefore.begin(), defaultBefore.end(), name) == 1 &&
               std::count(defaultAfter.begin(), defaultAfter.end(), name) == 1;
    };
    if (!staysDefault(move.from)) {
        EXPECT_GT(change.inEach[0], 0) << move.from << ", which lost the focus, looks as it did";
    }
    if (!staysDefault(move.to)) {
        EXPECT_GT(change.inEach[1], 0) << move.to << ", which got the focus, looks as it did";
    }
    if (!dialog.systemFocusMark()) {
        expectFocusMark(dialog, *after, *before, move.to);
        expectFocusMark(dialog, *before, *after, move.from);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogFocusLook,
    ::testing::Values(
        // Tab round the whole order, then Back-Tab round it.
        FocusMove{"TabFromDisplayMode", "Option3", UserKey::Tab, "Option8"},
        FocusMove{"TabFromTextures", "Option8", UserKey::Tab, "Check1"},
        FocusMove{"TabFromAnimatedTextures", "Check1", UserKey::Tab, "Check2"},
        FocusMove{"TabFromFiltering", "Check2", UserKey::Tab, "Check3"},
        FocusMove{"TabFromClearOnSwap", "Check3", UserKey::Tab, "Check4"},
        FocusMove{"TabFromBlockFills", "Check4", UserKey::Tab, "Command1"},
        FocusMove{"TabFromSave", "Command1", UserKey::Tab, "Command2"},
        FocusMove{"TabFromCancel", "Command2", UserKey::Tab, "Option3"},
        FocusMove{"BackTabFromDisplayMode", "Option3", UserKey::BackTab, "Command2"},
        FocusMove{"BackTabFromCancel", "Command2", UserKey::BackTab, "Command1"},
        FocusMove{"BackTabFromSave", "Command1", UserKey::BackTab, "Check4"},
        FocusMove{"BackTabFromBlockFills", "Check4", UserKey::BackTab, "Check3"},
        FocusMove{"BackTabFromClearOnSwap", "Check3", UserKey::BackTab, "Check2"},
        FocusMove{"BackTabFromFiltering", "Check2", UserKey::BackTab, "Check1"},
        FocusMove{"BackTabFromAnimatedTextures", "Check1", UserKey::BackTab, "Option8"},
        FocusMove{"BackTabFromTextures", "Option8", UserKey::BackTab, "Option3"},
        // Arrows move within each group: from the selected option they select
        // where they land, from another one they move the focus only.
        FocusMove{"DownSelectingInDisplayMode", "Option3", UserKey::Down, "Option4"},
        FocusMove{"UpSelectingInDisplayMode", "Option3", UserKey::Up, "Option2"},
        FocusMove{"RightSelectingInDisplayMode", "Option3", UserKey::Right, "Option4"},
        FocusMove{"LeftSelectingInDisplayMode", "Option3", UserKey::Left, "Option2"},
        FocusMove{"DownRoundFromAnUnselectedMode", "Option5", UserKey::Down, "Option1"},
        FocusMove{"UpRoundFromAnUnselectedMode", "Option1", UserKey::Up, "Option5"},
        FocusMove{"DownSelectingInTextures", "Option8", UserKey::Down, "Option7"},
        FocusMove{"UpSelectingInTextures", "Option8", UserKey::Up, "Option9"},
        FocusMove{"RightSelectingInTextures", "Option8", UserKey::Right, "Option7"},
        FocusMove{"LeftSelectingInTextures", "Option8", UserKey::Left, "Option9"},
        FocusMove{"DownRoundFromAnUnselectedPalette", "Option7", UserKey::Down, "Option10"}),
    [](const auto& info) { return std::string(info.param.name); });

// While Space is down on a control it looks pushed in, as a platform's own
// control does, and nothing else in the window changes.
struct PressedControl {
    const char* name;
    std::string_view control;
};

void PrintTo(const PressedControl& row, std::ostream* out) { *out << row.name; }

class DialogPressedLook : public DialogWindowTest,
                          public ::testing::WithParamInterface<PressedControl> {};

TEST_P(DialogPressedLook, ShowsOnlyTheControlSpaceIsDownOn) {
    DialogDriver& dialog = start(kTypical);
    dialog.focus(GetParam().control);
    const std::optional<WindowPicture> before = dialog.picture();
    dialog.keyDown(UserKey::Space, Modifiers::None);
    const std::optional<WindowPicture> held = dialog.picture();
    EXPECT_FALSE(dialog.session().ended());
    if (!before || !held) {
        return;  // A driver with no window shows nothing pushed in.
    }
    const PictureChange change = compare(*before, *held, {dialog.pictured(GetParam().control)});
    EXPECT_GT(change.inEach[0], 0) << GetParam().control << " does not look pushed in";
    EXPECT_EQ(change.outside, 0) << "pixels changed outside " << GetParam().control << ", first at "
                                 << change.firstOutside;
}

INSTANTIATE_TEST_SUITE_P(Controls, DialogPressedLook,
                         ::testing::Values(PressedControl{"Save", "Command1"},
                                           PressedControl{"Cancel", "Command2"},
                                           PressedControl{"ACheckBox", "Check2"},
                                           PressedControl{"AnUnselectedOption", "Option4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No focus frame shows until the keyboard moves the focus, as on every
// platform.
TEST_F(DialogWindowTest, TheFirstFocusIsFramedOnlyOnceAKeyHasMovedIt) {
    DialogDriver& dialog = start(kTypical);
    if (const std::optional<std::string> why = dialog.focusFramedFromTheStart()) {
        GTEST_SKIP() << *why;
    }
    const std::optional<WindowPicture> atStart = dialog.picture();
    dialog.key(UserKey::Tab);
    dialog.key(UserKey::BackTab);
    ASSERT_EQ(dialog.focused(), "Option3");
    const std::optional<WindowPicture> afterKeys = dialog.picture();
    if (!atStart || !afterKeys) {
        return;  // A driver with no window has no frame to show.
    }
    const PictureChange change = compare(*atStart, *afterKeys, {dialog.pictured("Option3")});
    EXPECT_GT(change.inEach[0], 0) << "\"640 X 480\" looks the same before and after the keys";
    EXPECT_EQ(change.outside, 0) << "pixels changed outside \"640 X 480\", first at "
                                 << change.firstOutside;
}

}  // namespace
