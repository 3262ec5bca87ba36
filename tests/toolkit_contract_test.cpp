// The promises every toolkit backend keeps, run against whichever driver the
// test program links.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"

namespace {

using testing_support::ControlDriver;
using toolkit::ControlKind;
using toolkit::RunTimeError;

void expectSelected(ControlDriver& driver, std::set<std::string_view> selected) {
    for (const auto& control : dialog::form1Layout().controls) {
        if (control.kind == ControlKind::OptionButton) {
            EXPECT_EQ(driver.shownOption(control.name), selected.contains(control.name)) << control.name;
        }
    }
}

void expectAllChecks(ControlDriver& driver, toolkit::CheckValue value) {
    for (const auto& control : dialog::form1Layout().controls) {
        if (control.kind == ControlKind::CheckBox) {
            EXPECT_EQ(driver.shownCheck(control.name), value) << control.name;
        }
    }
}

void assignFromRecord(ControlDriver& driver, std::string_view box, std::int32_t value) {
    auto& controls = driver.program();
    controls.setCheckValue(box, toolkit::narrowToCheckValue(value, controls.control(box).caption));
}

void expectRefused(ControlDriver& driver, std::int32_t value, RunTimeError::Kind kind) {
    SCOPED_TRACE(value);
    driver.program().setCheckValue("Check2", toolkit::kGrayed);
    try {
        assignFromRecord(driver, "Check2", value);
        ADD_FAILURE() << "accepted " << value;
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_NE(std::string(error.what()).find("\"Filtering\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(std::to_string(value)), std::string::npos) << error.what();
    }
    EXPECT_EQ(driver.shownCheck("Check2"), toolkit::kGrayed);
}

struct ContractCase {
    const char* name;
    void (*check)(ControlDriver&);
};

const ContractCase kContract[] = {
    {"NothingIsSelectedOrCheckedAtStart",
     [](ControlDriver& driver) {
         expectSelected(driver, {});
         expectAllChecks(driver, toolkit::kUnchecked);
     }},
    {"SelectingClearsTheOthersInItsFrameOnly",
     [](ControlDriver& driver) {
         driver.program().selectOption("Option3");
         driver.program().selectOption("Option8");
         expectSelected(driver, {"Option3", "Option8"});
         driver.program().selectOption("Option5");
         expectSelected(driver, {"Option5", "Option8"});
         driver.program().selectOption("Option10");
         expectSelected(driver, {"Option5", "Option10"});
     }},
    {"AUserClickClearsTheOthersInItsFrameOnly",
     [](ControlDriver& driver) {
         driver.program().selectOption("Option2");
         driver.userClick("Option9");
         expectSelected(driver, {"Option2", "Option9"});
         driver.userClick("Option4");
         expectSelected(driver, {"Option4", "Option9"});
         driver.userClick("Option7");
         expectSelected(driver, {"Option4", "Option7"});
     }},
    {"AUserCannotBringAGroupBackToNone",
     [](ControlDriver& driver) {
         driver.userClick("Option1");
         driver.userClick("Option1");
         expectSelected(driver, {"Option1"});
     }},
    {"CheckStatesAreKeptExactlyAsAssigned",
     [](ControlDriver& driver) {
         for (const toolkit::CheckValue value : {toolkit::kGrayed, toolkit::kChecked, toolkit::kUnchecked}) {
             for (const std::string_view box : {"Check1", "Check2", "Check3", "Check4"}) {
                 assignFromRecord(driver, box, value);
             }
             expectAllChecks(driver, value);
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
         for (const std::int32_t value : {70000, -40000, 32768, -32769, std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()}) {
             expectRefused(driver, value, RunTimeError::Kind::Overflow);
         }
     }},
    {"AUserClickNeverGivesGrayed",
     [](ControlDriver& driver) {
         driver.userClick("Check1");
         EXPECT_EQ(driver.shownCheck("Check1"), toolkit::kChecked);
         driver.userClick("Check1");
         EXPECT_EQ(driver.shownCheck("Check1"), toolkit::kUnchecked);
         driver.program().setCheckValue("Check3", toolkit::kGrayed);
         driver.userClick("Check3");
         EXPECT_EQ(driver.shownCheck("Check3"), toolkit::kChecked);
         driver.userClick("Check3");
         EXPECT_EQ(driver.shownCheck("Check3"), toolkit::kUnchecked);
         EXPECT_EQ(driver.program().checkValue("Check3"), toolkit::kUnchecked);
     }},
};

class ToolkitContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ToolkitContract, Holds) {
    const auto driver = testing_support::makeControlDriver();
    GetParam().check(*driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, ToolkitContract, ::testing::ValuesIn(kContract),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
