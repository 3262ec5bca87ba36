// The toolkit core on its own: placement and a window's fitted size, the
// form description's checks and groups, whose each key is, where the focus
// goes back to, the change listener, and how a run ends and reports a
// failure.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <cmath>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "support/captured_stderr.h"
#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "toolkit/frame_contents.h"
#include "toolkit/mirror.h"
#include "toolkit/navigation.h"
#include "toolkit/placement.h"
#include "toolkit/report.h"
#include "toolkit/run_form.h"

namespace toolkit {

void PrintTo(ReportPlacement placement, std::ostream* out) {
    *out << (placement == ReportPlacement::Alone ? "Alone" : "OverTheWindow");
}

void PrintTo(const PixelSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

}  // namespace toolkit

namespace {

using testing_support::capturedStderr;
using testing_support::NoHandlers;
using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;
using toolkit::Key;
using toolkit::KeyOwner;
using toolkit::Modifiers;
using toolkit::NavigationKey;
using toolkit::PixelPoint;
using toolkit::PixelRect;
using toolkit::PixelSize;

constexpr ControlKind kFrame = ControlKind::Frame;
constexpr ControlKind kOption = ControlKind::OptionButton;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kButton = ControlKind::PushButton;

struct Rounding {
    int twips;
    int dpi;
    int pixels;
};

TEST(TwipsToPixels, RoundsToNearestWithHalvesAwayFromZero) {
    const Rounding cases[] = {
        {0, 96, 0},       {7, 96, 0},
        {8, 96, 1},       {100, 96, 7},
        {-100, 96, -7},   {3855, 96, 257},
        {5, 144, 1},      {-5, 144, -1},
        {3855, 144, 386}, {4065, 144, 407},
        {15, 120, 1},     {4065, 192, 542},
        {1440, 96, 96},   {2000000000, 96, 133333333},
    };
    for (const Rounding& c : cases) {
        EXPECT_EQ(toolkit::twipsToPixels(c.twips, c.dpi), c.pixels)
            << c.twips << " twips at " << c.dpi;
    }
}

TEST(FontPixels, GivesTheFontsEmAtEachDensityRounded) {
    struct Size {
        int points;
        int dpi;
        int pixels;
    };
    const Size cases[] = {{8, 96, 11},  {8, 120, 13}, {8, 144, 16},
                          {8, 192, 21}, {10, 96, 13}, {9, 96, 12}};
    for (const Size& c : cases) {
        EXPECT_EQ(toolkit::fontPixels({c.points, "Face", "Face"}, c.dpi), c.pixels)
            << c.points << " pt at " << c.dpi;
    }
}

TEST(TextScaledDpi, GrowsTheDensityByTheDesktopTextOverNinePointsAndNeverShrinksIt) {
    struct Scaling {
        double points;
        int dpi;
        int scaled;
    };
    const Scaling cases[] = {
        {9.0, 96, 96},    {8.0, 96, 96},   {8.25, 96, 96},  {0.0, 96, 96}, {-1.0, 96, 96},
        {18.0, 96, 192},  {12.0, 96, 128}, {13.5, 96, 144}, {9.1, 96, 97}, {18.0, 144, 288},
        {10.0, 120, 133}, {9.0, 192, 192}, {NAN, 96, 96},
    };
    for (const Scaling& c : cases) {
        EXPECT_EQ(toolkit::textScaledDpi(c.dpi, c.points), c.scaled)
            << c.points << " pt at " << c.dpi;
    }
}

// Which button Enter presses, and is drawn as the default, with the focus
// on a control of the fixture form (default "Apply", cancel "Close").
struct EnterCase {
    const char* name;
    std::string_view focused;
    bool withDefault;  // false: the form names no default button
    std::string_view pressed;
};

void PrintTo(const EnterCase& enterCase, std::ostream* out) { *out << enterCase.name; }

class EnterButton : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterButton, IsTheFocusedPushButtonElseTheDefault) {
    FormDescription form = testing_support::fixtureForm();
    if (!GetParam().withDefault) {
        form.defaultButton = {};
    }
    const toolkit::ControlStates states(form);
    EXPECT_EQ(toolkit::enterButton(states, GetParam().focused), GetParam().pressed);
    EXPECT_EQ(toolkit::resolveKey(states, GetParam().focused, toolkit::NavigationKey::Enter),
              (toolkit::KeyOutcome{{}, GetParam().pressed}));
    std::vector<std::string_view> shown;
    std::vector<std::string_view> drawnAsDefault;
    toolkit::showEnterButton(states, GetParam().focused, [&](std::size_t row, bool isDefault) {
        shown.push_back(form.controls[row].name);
        if (isDefault) {
            drawnAsDefault.push_back(form.controls[row].name);
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string_view>{"Apply", "Close"}));
    EXPECT_EQ(drawnAsDefault, GetParam().pressed.empty() ? std::vector<std::string_view>{}
                                                         : std::vector{GetParam().pressed});
}

INSTANTIATE_TEST_SUITE_P(
    Focus, EnterButton,
    ::testing::Values(EnterCase{"OnTheCancelButton", "Close", true, "Close"},
                      EnterCase{"OnTheDefaultButton", "Apply", true, "Apply"},
                      EnterCase{"OnAnOption", "InnerA", true, "Apply"},
                      EnterCase{"OnACheckBox", "FormBox", true, "Apply"},
                      EnterCase{"OnAFrame", "Front", true, "Apply"},
                      EnterCase{"OnNothing", "", true, "Apply"},
                      EnterCase{"OnAButtonOfAFormWithNoDefault", "Close", false, "Close"},
                      EnterCase{"OnACheckBoxOfAFormWithNoDefault", "FormBox", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the focus goes as the window is activated again, on the fixture form
// (its first Tab stop is the "Outer" group's) or on one with no Tab stop.
struct ActivationCase {
    const char* name;
    bool withTabStops;
    std::string_view selected;  // an option selected beforehand; empty: none
    std::string_view hadFocus;  // as the window was deactivated; empty: none
    std::string_view focus;
};

void PrintTo(const ActivationCase& row, std::ostream* out) { *out << row.name; }

class FocusOnActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(FocusOnActivation, IsBackWhereItWasElseOnTheFirstTabStop) {
    const ControlDescription frameOnly[] = {{"Lone", kFrame, "Bare", "Lone", 0, 0, 9, 9, 0}};
    const FormDescription bare{"Bare", "T", 99, 99, frameOnly, {}, {}};
    toolkit::ControlStates states(GetParam().withTabStops ? testing_support::fixtureForm() : bare);
    if (!GetParam().selected.empty()) {
        states.selectOption(GetParam().selected);
    }
    EXPECT_EQ(toolkit::focusOnActivation(states, GetParam().hadFocus), GetParam().focus);
}

INSTANTIATE_TEST_SUITE_P(
    Activations, FocusOnActivation,
    ::testing::Values(
        ActivationCase{"BackOnALaterControl", true, "", "FrontBox", "FrontBox"},
        ActivationCase{"BackOnAPushButton", true, "", "Close", "Close"},
        ActivationCase{"BackOnAnOptionNoLongerItsGroupsStop", true, "OuterB", "OuterA", "OuterA"},
        ActivationCase{"FirstTabStopWhenNoneHadIt", true, "", "", "OuterA"},
        ActivationCase{"FirstTabStopIsTheSelectedOption", true, "OuterB", "", "OuterB"},
        ActivationCase{"NowhereOnAFormWithoutTabStops", false, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Whose a key is as it came, and what it means to the dialog.
struct OwnerCase {
    const char* name;
    toolkit::KeyPress press;
    KeyOwner owner;
    std::optional<NavigationKey> meaning;
};

void PrintTo(const OwnerCase& ownerCase, std::ostream* out) { *out << ownerCase.name; }

class KeyOwnerOf : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(KeyOwnerOf, IsDecidedByTheKeyAndTheModifiersHeld) {
    EXPECT_EQ(toolkit::ownerOf(GetParam().press), GetParam().owner);
    EXPECT_EQ(toolkit::dialogKey(GetParam().press), GetParam().meaning);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyOwnerOf,
    ::testing::Values(
        OwnerCase{"Tab", {Key::Tab}, KeyOwner::Dialog, NavigationKey::Tab},
        OwnerCase{
            "Backtab", {Key::Backtab, Modifiers::Shift}, KeyOwner::Dialog, NavigationKey::BackTab},
        OwnerCase{
            "TabWithShift", {Key::Tab, Modifiers::Shift}, KeyOwner::Dialog, NavigationKey::BackTab},
        OwnerCase{"Up", {Key::Up}, KeyOwner::Dialog, NavigationKey::Up},
        OwnerCase{"Down", {Key::Down}, KeyOwner::Dialog, NavigationKey::Down},
        OwnerCase{"Left", {Key::Left}, KeyOwner::Dialog, NavigationKey::Left},
        OwnerCase{"Right", {Key::Right}, KeyOwner::Dialog, NavigationKey::Right},
        OwnerCase{"Enter", {Key::Enter}, KeyOwner::Dialog, NavigationKey::Enter},
        OwnerCase{"EnterWithShift",
                  {Key::Enter, Modifiers::Shift},
                  KeyOwner::Dialog,
                  NavigationKey::Enter},
        OwnerCase{"Escape", {Key::Escape}, KeyOwner::Dialog, NavigationKey::Escape},
        OwnerCase{"CtrlTab", {Key::Tab, Modifiers::Ctrl}, KeyOwner::Nobody, std::nullopt},
        OwnerCase{"AltDown", {Key::Down, Modifiers::Alt}, KeyOwner::Nobody, std::nullopt},
        OwnerCase{"MetaEnter", {Key::Enter, Modifiers::Meta}, KeyOwner::Nobody, std::nullopt},
        OwnerCase{"Space", {Key::Space}, KeyOwner::Dialog, NavigationKey::Space},
        OwnerCase{"SpaceWithShift",
                  {Key::Space, Modifiers::Shift},
                  KeyOwner::Dialog,
                  NavigationKey::Space},
        OwnerCase{
            "SpaceReleased", {Key::Space, Modifiers::None, true}, KeyOwner::Dialog, std::nullopt},
        OwnerCase{"TabReleased", {Key::Tab, Modifiers::None, true}, KeyOwner::Dialog, std::nullopt},
        OwnerCase{"AltSpaceReleased",
                  {Key::Space, Modifiers::Alt, true},
                  KeyOwner::WindowSystem,
                  std::nullopt},
        OwnerCase{"CtrlSpace", {Key::Space, Modifiers::Ctrl}, KeyOwner::Nobody, std::nullopt},
        OwnerCase{"MetaSpace", {Key::Space, Modifiers::Meta}, KeyOwner::Nobody, std::nullopt},
        OwnerCase{"AltSpace", {Key::Space, Modifiers::Alt}, KeyOwner::WindowSystem, std::nullopt},
        OwnerCase{"AltShiftSpace",
                  {Key::Space, Modifiers::Alt | Modifiers::Shift},
                  KeyOwner::WindowSystem,
                  std::nullopt},
        OwnerCase{"CtrlAltSpace",
                  {Key::Space, Modifiers::Ctrl | Modifiers::Alt},
                  KeyOwner::Nobody,
                  std::nullopt},
        OwnerCase{"AnotherKey", {Key::Other}, KeyOwner::Toolkit, std::nullopt},
        OwnerCase{
            "AltWithAnotherKey", {Key::Other, Modifiers::Alt}, KeyOwner::Toolkit, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a backend keeps a key from its toolkit, by its owner and where the
// platform's window system takes its keys.
TEST(IsWithheld, KeepsTheWindowSystemsKeysOnlyWhereTheyWereTakenFirst) {
    struct Row {
        const char* name;
        KeyOwner owner;
        bool takenFirst;
        bool passedThrough;
    };
    const Row rows[] = {
        {"Dialog", KeyOwner::Dialog, true, true},
        {"Nobody", KeyOwner::Nobody, true, true},
        {"Toolkit", KeyOwner::Toolkit, false, false},
        {"WindowSystem", KeyOwner::WindowSystem, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toolkit::isWithheld(row.owner, toolkit::WindowSystemKeys::TakenFirst),
                  row.takenFirst);
        EXPECT_EQ(toolkit::isWithheld(row.owner, toolkit::WindowSystemKeys::PassedThrough),
                  row.passedThrough);
    }
}

// Which rows start a group for a toolkit that groups controls by their
// order: a run of options in one frame is one group, a frame none, and any
// other control one of its own. "Next" follows "Lone" in the same container;
// "G1" follows "F2" straight from another frame. The form starts one row into
// the array, so that a first row which looked before itself would find an
// option of its own container there.
TEST(StartsGroup, OnceForEachRunOfOptionsInOneFrameAndForEveryOtherControl) {
    const ControlDescription controls[] = {
        {"Before", kOption, "Form", "Before", 0, 0, 9, 9, 0},
        {"Lone", kOption, "Form", "Lone", 0, 0, 9, 9, 0},
        {"Next", kOption, "Form", "Next", 0, 0, 9, 9, 1},
        {"F", kFrame, "Form", "F", 0, 0, 9, 9, 2},
        {"G", kFrame, "Form", "G", 0, 0, 9, 9, 3},
        {"F1", kOption, "F", "F1", 0, 0, 9, 9, 4},
        {"F2", kOption, "F", "F2", 0, 0, 9, 9, 5},
        {"G1", kOption, "G", "G1", 0, 0, 9, 9, 6},
        {"Box", kCheck, "G", "Box", 0, 0, 9, 9, 7},
        {"G2", kOption, "G", "G2", 0, 0, 9, 9, 8},
        {"Go", kButton, "Form", "Go", 0, 0, 9, 9, 9},
        {"Stop", kButton, "Form", "Stop", 0, 0, 9, 9, 10},
    };
    const FormDescription form{"Form", "T", 99, 99, std::span(controls).subspan(1), "Go", "Stop"};
    const std::vector<std::string_view> starts = {"Lone", "F1", "G1", "Box", "G2", "Go", "Stop"};
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const std::string_view name = form.controls[row].name;
        EXPECT_EQ(toolkit::startsGroup(form, row), std::ranges::find(starts, name) != starts.end())
            << name;
    }
}

// The places are worked out by hand from the designed twips, with the frames'
// corners added.
struct Placed {
    std::string_view control;
    int dpi;
    PixelRect inForm;
    PixelRect inContainer;
    PixelPoint click;
};

TEST(Placement, PutsControlsWhereTheDesignSays) {
    const Placed cases[] = {
        {"Frame1", 96, {7, 0, 257, 193}, {7, 0, 257, 193}, {135, 96}},
        {"Option1", 96, {23, 32, 89, 13}, {8, 16, 89, 13}, {29, 38}},
        {"Option1", 144, {34, 48, 134, 20}, {12, 24, 134, 20}, {44, 58}},
        {"Check3", 96, {15, 152, 97, 13}, {8, 152, 97, 13}, {21, 158}},
        {"Frame3", 144, {192, 36, 194, 194}, {192, 36, 194, 194}, {289, 133}},
        {"Command2", 96, {199, 160, 57, 25}, {192, 160, 57, 25}, {227, 172}},
    };
    const FormDescription& form = dialog::form1Layout();
    for (const Placed& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(c.dpi));
        const ControlDescription& control = toolkit::controlNamed(form, c.control);
        EXPECT_EQ(toolkit::rectInForm(form, control, c.dpi), c.inForm);
        EXPECT_EQ(toolkit::rectInContainer(form, control, c.dpi), c.inContainer);
        EXPECT_EQ(toolkit::clickPoint(form, control, c.dpi), c.click);
    }
    EXPECT_EQ(toolkit::clientRect(form, 96), (PixelRect{0, 0, 271, 200}));
}

// 195 twips are 13 pixels at 96 dots per inch, and 19.5 rounded up at 144.
TEST(Placement, ScalesTheIndicatorLikeEverythingElse) {
    const struct {
        int dpi;
        int pixels;
    } cases[] = {{96, 13}, {144, 20}, {192, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.dpi));
        EXPECT_EQ(toolkit::indicatorPixels(dialog::form1Layout(), c.dpi), c.pixels);
    }
}

// A window's outer size that gives it the fixture form's client area, 240 by
// 152 pixels at 96 dpi and 360 by 228 at 144, whatever its frame measures:
// the frame is the difference between the outer and the client size now.
struct FitCase {
    const char* name;
    int dpi;
    PixelSize outer;
    PixelSize client;
    PixelSize fitted;
};

void PrintTo(const FitCase& row, std::ostream* out) { *out << row.name; }

class OuterSizeFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(OuterSizeFitting, KeepsTheFrameAndGivesTheFormsClientArea) {
    EXPECT_EQ(toolkit::outerSizeFitting(testing_support::fixtureForm(), GetParam().dpi,
                                        GetParam().outer, GetParam().client),
              GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OuterSizeFitting,
    ::testing::Values(FitCase{"AlreadyFitting", 96, {248, 183}, {240, 152}, {248, 183}},
                      FitCase{"MadeForAnotherDensity", 144, {248, 183}, {240, 152}, {368, 259}},
                      FitCase{"FrameThickerThanReckoned", 144, {376, 247}, {352, 212}, {384, 263}},
                      FitCase{"TooWideOnly", 96, {300, 183}, {292, 152}, {248, 183}},
                      FitCase{"TooShortOnly", 96, {248, 150}, {240, 119}, {248, 183}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a window first opens, within a work area: a 1024 by 768 screen
// with nothing taken, a second screen at 1920 whose panel takes its top 32
// pixels, and windows larger than their area.
struct CornerCase {
    const char* name;
    PixelRect workArea;
    PixelSize outer;
    toolkit::PixelPoint corner;
};

void PrintTo(const CornerCase& row, std::ostream* out) { *out << row.name; }

class FirstWindowCorner : public ::testing::TestWithParam<CornerCase> {};

TEST_P(FirstWindowCorner, IsInTheMiddleOfTheWorkAreaAndNeverOutsideIt) {
    EXPECT_EQ(toolkit::firstWindowCorner(GetParam().workArea, GetParam().outer), GetParam().corner);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FirstWindowCorner,
    ::testing::Values(
        CornerCase{"WholeScreen", {0, 0, 1024, 768}, {280, 230}, {372, 269}},
        CornerCase{
            "OddRoomLeavesTheSparePixelRightAndBelow", {0, 0, 1024, 768}, {271, 200}, {376, 284}},
        CornerCase{"SecondScreenUnderAPanel", {1920, 32, 1280, 992}, {280, 230}, {2420, 413}},
        CornerCase{"ExactlyTheArea", {0, 0, 280, 230}, {280, 230}, {0, 0}},
        CornerCase{"WiderThanTheArea", {100, 50, 200, 600}, {280, 230}, {100, 235}},
        CornerCase{"TallerThanTheArea", {100, 50, 800, 200}, {280, 230}, {360, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// A small form to break one row at a time.

struct BrokenForm {
    const char* name;
    std::array<ControlDescription, 3> controls;
    std::string_view defaultButton;
    const char* complaint;
    std::string_view cancelButton = "";
};

const BrokenForm kBrokenForms[] = {
    {"TabIndexOutOfOrder",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"A", kOption, "F", "A", 0, 0, 9, 9, 2},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 1}}},
     "B",
     "\"A\": its tab index is 2 but it is row 1"},
    {"NameUsedTwice",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"A", kOption, "F", "A", 0, 0, 9, 9, 1},
       {"A", kButton, "Form", "B", 0, 0, 9, 9, 2}}},
     "",
     "name is used twice"},
    {"ContainerMissing",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"A", kOption, "G", "A", 0, 0, 9, 9, 1},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 2}}},
     "B",
     "\"A\": its container \"G\" is neither the form nor a frame described before it"},
    {"ContainerAfterItsControl",
     {{{"A", kOption, "F", "A", 0, 0, 9, 9, 0},
       {"F", kFrame, "Form", "F", 0, 0, 9, 9, 1},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 2}}},
     "B",
     "\"A\": its container \"F\""},
    {"ContainerIsNoFrame",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 1},
       {"A", kOption, "B", "A", 0, 0, 9, 9, 2}}},
     "B",
     "\"A\": its container \"B\""},
    {"DefaultButtonIsNoPushButton",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"A", kOption, "F", "A", 0, 0, 9, 9, 1},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 2}}},
     "A",
     "\"A\" is named as a key's button but is not a push button"},
    {"CancelButtonIsNoPushButton",
     {{{"F", kFrame, "Form", "F", 0, 0, 9, 9, 0},
       {"A", kOption, "F", "A", 0, 0, 9, 9, 1},
       {"B", kButton, "Form", "B", 0, 0, 9, 9, 2}}},
     "B",
     "\"F\" is named as a key's button but is not a push button",
     "F"},
};

void PrintTo(const BrokenForm& form, std::ostream* out) { *out << form.name; }

class FormDescriptionCheck : public ::testing::TestWithParam<BrokenForm> {};

TEST_P(FormDescriptionCheck, RefusesTheFormNamingTheRow) {
    const FormDescription form{"Form",
                               "T",
                               99,
                               99,
                               GetParam().controls,
                               GetParam().defaultButton,
                               GetParam().cancelButton};
    try {
        toolkit::ControlStates states(form);
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormDescriptionCheck, ::testing::ValuesIn(kBrokenForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormDescriptionCheck, AcceptsTheDialogsOwnForm) {
    EXPECT_NO_THROW(toolkit::checkFormDescription(dialog::form1Layout()));
}

TEST(ChangeListener, OnlyOneWindowShowsTheStatesAtATime) {
    toolkit::ControlStates states(dialog::form1Layout());
    std::vector<std::string_view> changed;
    states.setChangeListener(
        [&](const ControlDescription& control) { changed.push_back(control.name); });
    EXPECT_THROW(states.setChangeListener([](const ControlDescription&) {}), std::logic_error);
    states.selectOption("Option2");
    states.setChangeListener(nullptr);
    states.selectOption("Option3");
    states.setChangeListener(
        [&](const ControlDescription& control) { changed.push_back(control.name); });
    states.selectOption("Option4");
    EXPECT_EQ(changed, (std::vector<std::string_view>{"Option2", "Option3", "Option4"}));
}

// A toolkit that shows a click its own way before it tells of it, as GTK's
// check and radio buttons toggle themselves first: afterwards the window
// shows every state as the session has it.
struct ToggledFirst {
    const char* name;
    std::function<void(toolkit::ControlStates&)> before;  // the program's
    std::string_view clicked;
};

void PrintTo(const ToggledFirst& row, std::ostream* out) { *out << row.name; }

class ClickOnAToggledControl : public ::testing::TestWithParam<ToggledFirst> {};

TEST_P(ClickOnAToggledControl, IsShownAsTheSessionHasItWhateverTheToolkitShowedFirst) {
    NoHandlers handlers;
    toolkit::FormSession session(testing_support::fixtureForm(), handlers);
    GetParam().before(session.controls());
    const auto& controls = session.form().controls;
    std::vector<toolkit::CheckValue> shown(controls.size(), -1);
    toolkit::mirrorStates(session.controls(), [&](std::size_t row, toolkit::ShownState state) {
        shown[row] = state.value;
    });
    const std::size_t clicked = toolkit::indexOf(session.form(), GetParam().clicked);
    shown[clicked] =
        shown[clicked] == toolkit::kUnchecked ? toolkit::kChecked : toolkit::kUnchecked;
    session.userClick(GetParam().clicked);
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const ControlDescription& control = controls[row];
        if (control.kind == kOption) {
            EXPECT_EQ(shown[row], session.controls().optionValue(control.name) ? 1 : 0)
                << control.name;
        } else if (control.kind == kCheck) {
            EXPECT_EQ(shown[row], session.controls().checkValue(control.name)) << control.name;
        }
    }
    toolkit::mirrorStates(session.controls(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickOnAToggledControl,
    ::testing::Values(
        ToggledFirst{"TheSelectedOption",
                     [](toolkit::ControlStates& states) { states.selectOption("InnerA"); },
                     "InnerA"},
        ToggledFirst{"AnotherOptionOfTheGroup",
                     [](toolkit::ControlStates& states) { states.selectOption("InnerA"); },
                     "InnerB"},
        ToggledFirst{"AnOptionOfAGroupWithNoneSelected", [](toolkit::ControlStates&) {}, "FrontA"},
        ToggledFirst{"ACheckedBox",
                     [](toolkit::ControlStates& states) {
                         states.setCheckValue("InnerBox", toolkit::kChecked);
                     },
                     "InnerBox"},
        ToggledFirst{"AGrayedBox",
                     [](toolkit::ControlStates& states) {
                         states.setCheckValue("FormBox", toolkit::kGrayed);
                     },
                     "FormBox"}),
    [](const auto& info) { return std::string(info.param.name); });

// Space as a platform's controls have it: the control it goes down on looks
// pushed in, and it is clicked as Space comes up with the focus still there.
struct SpaceEvent {
    enum class Kind { Down, Up, RepeatedUp, Tab, FocusOn };
    Kind kind;
    std::string_view control = {};  // FocusOn's
    Modifiers held = Modifiers::None;
};

struct SpaceCase {
    const char* name;
    std::vector<SpaceEvent> events;  // with the focus on "Apply" at first
    std::vector<std::string> seen;
};

void PrintTo(const SpaceCase& row, std::ostream* out) { *out << row.name; }

// A window that records what the session has it show, and the push buttons
// clicked.
class RecordingSite final : public toolkit::FocusSite, public toolkit::FormEvents {
public:
    std::string_view focusedControl() const override { return focus; }
    void moveFocus(std::string_view name) override {
        focus = name;
        seen.push_back("focus " + std::string(name));
    }
    void showPressed(std::string_view name, bool pressed) override {
        seen.push_back((pressed ? "down " : "up ") + std::string(name));
    }
    void load() override {}
    void buttonClicked(std::string_view name) override {
        seen.push_back("click " + std::string(name));
    }

    std::string_view focus = "Apply";
    std::vector<std::string> seen;
};

class SpaceKey : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SpaceKey, PushesTheFocusedControlInAndClicksItAsItComesUp) {
    RecordingSite site;
    toolkit::FormSession session(testing_support::fixtureForm(), site);
    for (const SpaceEvent& event : GetParam().events) {
        using Kind = SpaceEvent::Kind;
        switch (event.kind) {
        case Kind::Down:
        case Kind::Up:
        case Kind::RepeatedUp:
            session.userKey(site, {Key::Space, event.held, event.kind != Kind::Down,
                                   event.kind == Kind::RepeatedUp});
            break;
        case Kind::Tab:
            session.userKey(site, {Key::Tab});
            break;
        case Kind::FocusOn:
            site.focus = event.control;
            break;
        }
    }
    EXPECT_EQ(site.seen, GetParam().seen);
}

constexpr auto kDown = SpaceEvent{SpaceEvent::Kind::Down};
constexpr auto kUp = SpaceEvent{SpaceEvent::Kind::Up};
constexpr auto kRepeatedUp = SpaceEvent{SpaceEvent::Kind::RepeatedUp};
constexpr auto kTab = SpaceEvent{SpaceEvent::Kind::Tab};
constexpr SpaceEvent focusOn(std::string_view control) {
    return {SpaceEvent::Kind::FocusOn, control};
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SpaceKey,
    ::testing::Values(
        SpaceCase{"ClickedAsItComesUp", {kDown, kUp}, {"down Apply", "up Apply", "click Apply"}},
        SpaceCase{"TheKeyboardsRepeatClicksOnce",
                  {kDown, kRepeatedUp, kDown, kRepeatedUp, kDown, kUp},
                  {"down Apply", "up Apply", "click Apply"}},
        SpaceCase{
            "ATabLetsItUpUnclicked", {kDown, kTab, kUp}, {"down Apply", "up Apply", "focus Close"}},
        SpaceCase{"TheFocusMovedElsewhereLetsItUpUnclicked",
                  {kDown, focusOn("Close"), kUp},
                  {"down Apply", "up Apply"}},
        SpaceCase{"DownOnAnotherControlLetsTheFirstUp",
                  {kDown, focusOn("Close"), kDown},
                  {"down Apply", "up Apply", "down Close"}},
        SpaceCase{"AReleaseWithoutItsPressClicksNothing", {kUp}, {}},
        SpaceCase{
            "WithCtrlItPushesNothingIn", {{SpaceEvent::Kind::Down, {}, Modifiers::Ctrl}, kUp}, {}},
        SpaceCase{
            "WithAltItIsTheWindowSystems", {{SpaceEvent::Kind::Down, {}, Modifiers::Alt}, kUp}, {}},
        SpaceCase{"WithShiftItClicks",
                  {{SpaceEvent::Kind::Down, {}, Modifiers::Shift}, kUp},
                  {"down Apply", "up Apply", "click Apply"}},
        SpaceCase{"AFrameIsNeverPushedIn", {focusOn("Outer"), kDown, kUp}, {}},
        SpaceCase{"NoControlFocusedPushesNothingIn", {focusOn(""), kDown, kUp}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A backend whose every duty can be made to fail, recording what it was
// asked to do.
struct FakeBackend final : toolkit::Backend {
    std::function<void()> onBuild = [] {};
    std::function<void()> onShow = [] {};
    std::function<void(toolkit::FormSession&)> onRun = [](toolkit::FormSession& session) {
        session.end();
    };
    toolkit::FormSession* session = nullptr;
    std::vector<std::string> calls;
    std::optional<std::string> report;
    std::optional<toolkit::ReportPlacement> placement;

    void build(toolkit::FormSession& built, std::string_view program) override {
        calls.push_back("build " + std::string(program));
        session = &built;
        onBuild();
    }
    void show() override {
        calls.push_back("show");
        onShow();
    }
    void run() override {
        calls.push_back("run");
        onRun(*session);
    }
    void showReport(std::string_view title, std::string_view text,
                    toolkit::ReportPlacement where) override {
        report = std::string(title) + ": " + std::string(text);
        placement = where;
    }
};

// The form's handlers, whose load can be made to fail as a bad stored value
// makes it fail.
struct FakeHandlers final : toolkit::FormEvents {
    std::function<void()> onLoad = [] {};

    void load() override { onLoad(); }
    void buttonClicked(std::string_view) override {}
};

struct Ending {
    const char* name;
    std::function<void(FakeBackend&, FakeHandlers&)> arrange;
    int status;
    std::vector<std::string> calls;
    std::optional<std::string> report;  // the stderr line's text
    toolkit::ReportPlacement placement = toolkit::ReportPlacement::Alone;
    std::string box = "";  // the box's text, without title
};

const std::vector<std::string> kAllCalls = {"build prog", "show", "run"};
constexpr auto kAlone = toolkit::ReportPlacement::Alone;
constexpr auto kOverTheWindow = toolkit::ReportPlacement::OverTheWindow;

const Ending kEndings[] = {
    {"Success", [](FakeBackend&, FakeHandlers&) {}, 0, kAllCalls, std::nullopt},
    {"TheWindowCannotBeBuilt",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onBuild = [] { throw std::runtime_error("could not create the window"); };
     },
     1,
     {"build prog"},
     "could not create the window",
     kAlone,
     "Could not create the window."},
    {"TheLoadFails",
     [](FakeBackend&, FakeHandlers& handlers) {
         handlers.onLoad = [] { throw std::runtime_error("bad value"); };
     },
     1,
     {"build prog"},
     "bad value",
     kAlone,
     "Bad value."},
    {"TheWindowFailsAsItShows",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onShow = [] { throw std::runtime_error("no focus"); };
     },
     1,
     {"build prog", "show"},
     "no focus",
     kOverTheWindow,
     "No focus."},
    {"AHandlerFailsWithNoText",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onRun = [](toolkit::FormSession&) { throw std::runtime_error(""); };
     },
     1, kAllCalls, "the program failed and could not say why", kOverTheWindow,
     "The program failed and could not say why."},
    {"SomethingThatIsNoExceptionIsThrown",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onRun = [](toolkit::FormSession&) { throw 42; };
     },
     1, kAllCalls, "an unknown error occurred", kOverTheWindow, "An unknown error occurred."},
    {"MemoryRunsOut",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onRun = [](toolkit::FormSession&) { throw std::bad_alloc(); };
     },
     1, kAllCalls, "the program ran out of memory", kOverTheWindow,
     "The program ran out of memory."},
    {"TheFirstFailureIsTheOneReported",
     [](FakeBackend& backend, FakeHandlers&) {
         backend.onRun = [](toolkit::FormSession& session) {
             session.guarded([] { throw std::runtime_error("first"); });
             throw std::runtime_error("second");
         };
     },
     1, kAllCalls, "first", kOverTheWindow, "First."},
    // A report told in clauses keeps them on one line on stderr, and makes
    // each a sentence of its own in the box; a clause that ends a sentence
    // already gets no second full stop, and an empty one is dropped.
    {"AReportInClauses",
     [](FakeBackend&, FakeHandlers& handlers) {
         handlers.onLoad = [] {
             throw toolkit::Report({"could not load \"/tmp/a; b/VrdelD3D.vdl\": it is odd", "",
                                    "the file was left as it was", "ask again?"});
         };
     },
     1,
     {"build prog"},
     "could not load \"/tmp/a; b/VrdelD3D.vdl\": it is odd; the file was left as it was; ask "
     "again?",
     kAlone,
     "Could not load \"/tmp/a; b/VrdelD3D.vdl\": it is odd.\n\nThe file was left as it "
     "was.\n\nAsk again?"},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class RunEnding : public ::testing::TestWithParam<Ending> {};

// A failure before the window is shown has the box alone; one after, the
// box over the window, which stays shown.
TEST_P(RunEnding, GivesTheStatusAndOneReport) {
    FakeHandlers handlers;
    toolkit::FormSession session(dialog::form1Layout(), handlers);
    FakeBackend backend;
    GetParam().arrange(backend, handlers);
    int status = -1;
    const std::string written =
        capturedStderr([&] { status = toolkit::runForm(session, backend, "prog"); });
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(backend.calls, GetParam().calls);
    if (const auto& text = GetParam().report) {
        EXPECT_EQ(written, "prog: error: " + *text + "\n");
        EXPECT_EQ(backend.report, "Vardel D3D PSEmu Pro renderer: " + GetParam().box);
        EXPECT_EQ(backend.placement, GetParam().placement);
    } else {
        EXPECT_EQ(written, "");
        EXPECT_EQ(backend.report, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, RunEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// What a screen reader shows inside each group: the controls that sit in it,
// a frame within it but not that frame's own controls, and a frame drawn
// over another (in front of it, not in it) only in its own container.
struct FrameContents {
    const char* name;
    const FormDescription& (*form)();
    std::string_view container;
    std::vector<std::string_view> held;
};

void PrintTo(const FrameContents& row, std::ostream* out) { *out << row.name; }

const FrameContents kFrameContents[] = {
    {"Form1Setup",
     dialog::form1Layout,
     "Frame1",
     {"Frame2", "Check3", "Check4", "Command1", "Command2"}},
    {"Form1DisplayMode",
     dialog::form1Layout,
     "Frame2",
     {"Option1", "Option2", "Option3", "Option4", "Option5"}},
    {"Form1Textures",
     dialog::form1Layout,
     "Frame3",
     {"Option7", "Option8", "Option9", "Option10", "Check1", "Check2"}},
    {"Form1Itself", dialog::form1Layout, "Form1", {"Frame1", "Frame3"}},
    {"FixtureOuter",
     testing_support::fixtureForm,
     "Outer",
     {"OuterA", "OuterB", "Inner", "OuterBox"}},
    {"FixtureInner", testing_support::fixtureForm, "Inner", {"InnerA", "InnerB", "InnerBox"}},
    {"FixtureFront", testing_support::fixtureForm, "Front", {"FrontA", "FrontB", "FrontBox"}},
    {"FixtureSheet",
     testing_support::fixtureForm,
     "Sheet",
     {"Outer", "Front", "FormBox", "Apply", "Close"}},
    {"AControlHoldsNothing", testing_support::fixtureForm, "OuterA", {}},
};

class FrameContentsOf : public ::testing::TestWithParam<FrameContents> {};

TEST_P(FrameContentsOf, AreTheControlsPlacedInItInRowOrder) {
    std::vector<std::string_view> held;
    for (const ControlDescription* control :
         toolkit::controlsIn(GetParam().form(), GetParam().container)) {
        held.push_back(control->name);
    }
    EXPECT_EQ(held, GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Containers, FrameContentsOf, ::testing::ValuesIn(kFrameContents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
