// The promises every toolkit backend keeps, on a small form of the toolkit's
// own, run against whichever driver the test program links.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/control_driver.h"
#include "support/fixture_form.h"

namespace {

using testing_support::ControlDriver;
using toolkit::CheckValue;
using toolkit::ControlKind;
using toolkit::RunTimeError;

std::vector<std::string_view> namesOf(ControlKind kind) {
    std::vector<std::string_view> names;
    for (const auto& control : testing_support::fixtureForm().controls) {
        if (control.kind == kind) {
            names.push_back(control.name);
        }
    }
    return names;
}

void expectSelected(ControlDriver& driver, const std::set<std::string_view>& selected) {
    for (const std::string_view option : namesOf(ControlKind::OptionButton)) {
        EXPECT_EQ(driver.shownOption(option), selected.contains(option)) << option;
    }
}

void expectChecked(ControlDriver& driver, const std::set<std::string_view>& checked) {
    for (const std::string_view box : namesOf(ControlKind::CheckBox)) {
        EXPECT_EQ(driver.shownCheck(box),
                  checked.contains(box) ? toolkit::kChecked : toolkit::kUnchecked)
            << box;
    }
}

void assignFromRecord(ControlDriver& driver, std::string_view box, std::int32_t value) {
    auto& controls = driver.program();
    controls.setCheckValue(box, toolkit::narrowToCheckValue(value, controls.control(box).caption));
}

void expectRefused(ControlDriver& driver, std::int32_t value, RunTimeError::Kind kind) {
    SCOPED_TRACE(value);
    driver.program().setCheckValue("InnerBox", toolkit::kGrayed);
    try {
        assignFromRecord(driver, "InnerBox", value);
        ADD_FAILURE() << "accepted " << value;
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_NE(std::string(error.what()).find("\"Inner box\""), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(std::to_string(value)), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(driver.shownCheck("InnerBox"), toolkit::kGrayed);
}

struct ContractCase {
    const char* name;
    void (*check)(ControlDriver&);
};

const ContractCase kContract[] = {
    {"NothingIsSelectedOrCheckedAtStart",
     [](ControlDriver& driver) {
         expectSelected(driver, {});
         expectChecked(driver, {});
     }},
    {"CheckStatesAreKeptExactlyAsAssigned",
     [](ControlDriver& driver) {
         // Each box holds a different state from its neighbours, so that
         // boxes mixed up show.
         const std::vector<std::string_view> boxes = namesOf(ControlKind::CheckBox);
         for (std::size_t turn = 0; turn < 3; ++turn) {
             for (std::size_t i = 0; i < boxes.size(); ++i) {
                 assignFromRecord(driver, boxes[i], static_cast<std::int32_t>((i + turn) % 3));
             }
             for (std::size_t i = 0; i < boxes.size(); ++i) {
                 EXPECT_EQ(driver.shownCheck(boxes[i]), static_cast<CheckValue>((i + turn) % 3))
                     << boxes[i];
             }
         }
     }},
    {"ValuesThatAreNoCheckStateAreInvalid",
     [](ControlDriver& driver) {
         for (const std::int32_t value : {3, 5, -1, 32767, -32768}) {
             expectRefused(driver, value, RunTimeError::Kind::InvalidPropertyValue);
         }
     }},
    {"ValuesBeyond16BitsOverflow",
     [](ControlDriver& driver) {
         for (const std::int32_t value :
              {70000, -40000, 32768, -32769, std::numeric_limits<std::int32_t>::max(),
               std::numeric_limits<std::int32_t>::min()}) {
             expectRefused(driver, value, RunTimeError::Kind::Overflow);
         }
     }},
    {"AUserClickNeverGivesGrayed",
     [](ControlDriver& driver) {
         driver.userClick("InnerBox");
         EXPECT_EQ(driver.shownCheck("InnerBox"), toolkit::kChecked);
         driver.userClick("InnerBox");
         EXPECT_EQ(driver.shownCheck("InnerBox"), toolkit::kUnchecked);
         driver.program().setCheckValue("FormBox", toolkit::kGrayed);
         driver.userClick("FormBox");
         EXPECT_EQ(driver.shownCheck("FormBox"), toolkit::kChecked);
         driver.userClick("FormBox");
         EXPECT_EQ(driver.shownCheck("FormBox"), toolkit::kUnchecked);
         EXPECT_EQ(driver.program().checkValue("FormBox"), toolkit::kUnchecked);
     }},
    {"AUserClickChangesOnlyItsOwnBoxWhateverItsContainer",
     [](ControlDriver& driver) {
         std::set<std::string_view> checked;
         for (const std::string_view box : namesOf(ControlKind::CheckBox)) {
             SCOPED_TRACE(box);
             driver.userClick(box);
             checked.insert(box);
             expectChecked(driver, checked);
             EXPECT_EQ(driver.program().checkValue(box), toolkit::kChecked);
         }
         expectSelected(driver, {});
     }},
    // A toolkit may toggle a control itself before it tells of the click:
    // what shows afterwards is the session's state all the same.
    {"AClickOnAControlAlreadySetShowsTheSessionsState",
     [](ControlDriver& driver) {
         driver.program().selectOption("FrontB");
         driver.program().setCheckValue("FrontBox", toolkit::kChecked);
         driver.program().setCheckValue("FormBox", toolkit::kGrayed);
         for (const std::string_view clicked : {"FrontB", "FrontBox", "FormBox", "FrontB"}) {
             driver.userClick(clicked);
         }
         expectSelected(driver, {"FrontB"});
         EXPECT_EQ(driver.shownCheck("FrontBox"), toolkit::kUnchecked);
         EXPECT_EQ(driver.shownCheck("FormBox"), toolkit::kChecked);
     }},
    {"APushButtonClickReachesTheHandlerByName",
     [](ControlDriver& driver) {
         driver.userClick("InnerA");
         driver.userClick("OuterBox");
         EXPECT_TRUE(driver.clickedButtons().empty());
         driver.userClick("Close");
         driver.userClick("Apply");
         EXPECT_EQ(driver.clickedButtons(), (std::vector<std::string>{"Close", "Apply"}));
         expectSelected(driver, {"InnerA"});
         expectChecked(driver, {"OuterBox"});
     }},
};

void PrintTo(const ContractCase& contractCase, std::ostream* out) { *out << contractCase.name; }

class ToolkitContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ToolkitContract, Holds) {
    const auto driver = testing_support::makeControlDriver();
    GetParam().check(*driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, ToolkitContract, ::testing::ValuesIn(kContract),
                         [](const auto& info) { return std::string(info.param.name); });

// Option groups: each frame's options, and only those, are one exclusive
// group, whether the program or the user selects, and a frame nested in
// another is a group of its own.
enum class By { Program, User };

struct SelectionStep {
    By by;
    std::string_view option;
    std::set<std::string_view> selectedAfter;
};

struct SelectionRun {
    const char* name;
    std::vector<SelectionStep> steps;
};

const SelectionRun kSelections[] = {
    {"SelectingClearsTheOthersInItsFrameOnly",
     {{By::Program, "OuterA", {"OuterA"}},
      {By::Program, "FrontB", {"OuterA", "FrontB"}},
      {By::Program, "OuterB", {"OuterB", "FrontB"}},
      {By::Program, "FrontA", {"OuterB", "FrontA"}}}},
    {"AUserClickClearsTheOthersInItsFrameOnly",
     {{By::Program, "OuterB", {"OuterB"}},
      {By::User, "FrontA", {"OuterB", "FrontA"}},
      {By::User, "OuterA", {"OuterA", "FrontA"}},
      {By::User, "FrontB", {"OuterA", "FrontB"}}}},
    {"AGroupInANestedFrameIsApartFromItsParentFramesGroup",
     {{By::Program, "OuterA", {"OuterA"}},
      {By::Program, "InnerB", {"OuterA", "InnerB"}},
      {By::Program, "InnerA", {"OuterA", "InnerA"}},
      {By::Program, "OuterB", {"OuterB", "InnerA"}}}},
    {"AUserClickInANestedFrameLeavesItsParentFramesGroupAlone",
     {{By::User, "InnerA", {"InnerA"}},
      {By::User, "OuterB", {"OuterB", "InnerA"}},
      {By::User, "InnerB", {"OuterB", "InnerB"}},
      {By::User, "FrontA", {"OuterB", "InnerB", "FrontA"}}}},
    {"AUserCannotBringAGroupBackToNone",
     {{By::User, "InnerA", {"InnerA"}},
      {By::User, "InnerA", {"InnerA"}},
      {By::User, "OuterB", {"InnerA", "OuterB"}},
      {By::User, "OuterB", {"InnerA", "OuterB"}}}},
    {"TheProgramAndTheUserSelectInTheSameGroup",
     {{By::Program, "FrontA", {"FrontA"}},
      {By::User, "FrontB", {"FrontB"}},
      {By::Program, "FrontA", {"FrontA"}}}},
};

void PrintTo(const SelectionRun& run, std::ostream* out) { *out << run.name; }

class ToolkitSelection : public ::testing::TestWithParam<SelectionRun> {};

TEST_P(ToolkitSelection, Holds) {
    const auto driver = testing_support::makeControlDriver();
    for (const SelectionStep& step : GetParam().steps) {
        SCOPED_TRACE(std::string(step.by == By::User ? "user clicks " : "program selects ") +
                     std::string(step.option));
        if (step.by == By::User) {
            driver->userClick(step.option);
        } else {
            driver->program().selectOption(step.option);
        }
        expectSelected(*driver, step.selectedAfter);
        for (const std::string_view option : namesOf(ControlKind::OptionButton)) {
            EXPECT_EQ(driver->program().optionValue(option), step.selectedAfter.contains(option))
                << option;
        }
    }
    expectChecked(*driver, {});
}

INSTANTIATE_TEST_SUITE_P(Groups, ToolkitSelection, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
