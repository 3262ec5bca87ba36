#include <array>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "dialog/choice_tables.h"
#include "dialog/form1_layout.h"
#include "dialog/settings_mapping.h"

namespace {

using settings::RendererSettings;
using toolkit::ControlKind;
using toolkit::ControlStates;
using toolkit::RunTimeError;

using Checks = std::array<toolkit::CheckValue, 4>;
constexpr std::array<std::string_view, 4> kCheckBoxes = {"Check1", "Check2", "Check3", "Check4"};

std::set<std::string_view> selectedOptions(const ControlStates& controls) {
    std::set<std::string_view> selected;
    for (const auto& control : dialog::form1Layout().controls) {
        if (control.kind == ControlKind::OptionButton && controls.optionValue(control.name)) {
            selected.insert(control.name);
        }
    }
    return selected;
}

Checks checkValues(const ControlStates& controls) {
    Checks values{};
    for (std::size_t i = 0; i < kCheckBoxes.size(); ++i) {
        values[i] = controls.checkValue(kCheckBoxes[i]);
    }
    return values;
}

struct ApplyCase {
    const char* name;
    RendererSettings record;
    std::set<std::string_view> selected;
    Checks checks;
    RendererSettings collected;
};

void PrintTo(const ApplyCase& row, std::ostream* out) { *out << row.name; }

class ApplyThenCollect : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyThenCollect, ShowsTheRecordAndCollectsWhatIsShown) {
    ControlStates controls(dialog::form1Layout());
    dialog::applySettings(controls, GetParam().record);
    EXPECT_EQ(selectedOptions(controls), GetParam().selected);
    EXPECT_EQ(checkValues(controls), GetParam().checks);
    EXPECT_EQ(dialog::collectSettings(controls), GetParam().collected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ApplyThenCollect,
    ::testing::Values(ApplyCase{"FreshRecord", {}, {"Option10"}, {0, 0, 0, 0}, {}},
                      ApplyCase{"EverythingOn",
                                {1024, 768, 3, 1, 1, 1, 1},
                                {"Option5", "Option7"},
                                {1, 1, 1, 1},
                                {1024, 768, 3, 1, 1, 1, 1}},
                      ApplyCase{"TypicalRun",
                                {640, 480, 2, 1, 0, 0, 1},
                                {"Option3", "Option8"},
                                {1, 0, 0, 1},
                                {640, 480, 2, 1, 0, 0, 1}},
                      ApplyCase{"HeightAloneDecides",
                                {640, 200, 0, 0, 0, 0, 0},
                                {"Option1", "Option10"},
                                {0, 0, 0, 0},
                                {320, 200, 0, 0, 0, 0, 0}},
                      ApplyCase{"UnknownHeightSelectsNoMode",
                                {1920, 1080, 1, 0, 0, 0, 0},
                                {"Option9"},
                                {0, 0, 0, 0},
                                {0, 0, 1, 0, 0, 0, 0}},
                      ApplyCase{"NegativeHeightSelectsNoMode",
                                {-1, -1, 2, 0, 0, 0, 0},
                                {"Option8"},
                                {0, 0, 0, 0},
                                {0, 0, 2, 0, 0, 0, 0}},
                      ApplyCase{"PaletteBeyondTheTableSelectsNone",
                                {320, 240, 7, 0, 0, 0, 0},
                                {"Option2"},
                                {0, 0, 0, 0},
                                {320, 240, 0, 0, 0, 0, 0}},
                      ApplyCase{"NegativePaletteSelectsNone",
                                {800, 600, -1, 0, 0, 0, 0},
                                {"Option4"},
                                {0, 0, 0, 0},
                                {800, 600, 0, 0, 0, 0, 0}},
                      ApplyCase{"GrayedFlagsStayGrayed",
                                {320, 240, 1, 2, 0, 2, 1},
                                {"Option2", "Option9"},
                                {2, 0, 2, 1},
                                {320, 240, 1, 2, 0, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user reads on each control, and what choosing it stores.
struct Choice {
    std::string_view caption;
    RendererSettings collected;
};

void PrintTo(const Choice& row, std::ostream* out) { *out << row.caption; }

class ChoosingACaption : public ::testing::TestWithParam<Choice> {};

TEST_P(ChoosingACaption, StoresItsValue) {
    ControlStates controls(dialog::form1Layout());
    for (const auto& control : dialog::form1Layout().controls) {
        if (control.caption == GetParam().caption) {
            control.kind == ControlKind::CheckBox ? controls.clickCheckBox(control.name)
                                                  : controls.clickOption(control.name);
        }
    }
    EXPECT_EQ(dialog::collectSettings(controls), GetParam().collected);
}

INSTANTIATE_TEST_SUITE_P(Captions, ChoosingACaption,
                         ::testing::Values(Choice{"320 X 200", {320, 200, 0, 0, 0, 0, 0}},
                                           Choice{"320 X 240", {320, 240, 0, 0, 0, 0, 0}},
                                           Choice{"640 X 480", {640, 480, 0, 0, 0, 0, 0}},
                                           Choice{"800 X 600", {800, 600, 0, 0, 0, 0, 0}},
                                           Choice{"1024 X 768", {1024, 768, 0, 0, 0, 0, 0}},
                                           Choice{"None", {0, 0, 0, 0, 0, 0, 0}},
                                           Choice{"Single Palette", {0, 0, 1, 0, 0, 0, 0}},
                                           Choice{"Multi palette", {0, 0, 2, 0, 0, 0, 0}},
                                           Choice{"Complete palette", {0, 0, 3, 0, 0, 0, 0}},
                                           Choice{"Animated Textures", {0, 0, 0, 1, 0, 0, 0}},
                                           Choice{"Filtering", {0, 0, 0, 0, 1, 0, 0}},
                                           Choice{"Clear on swap", {0, 0, 0, 0, 0, 1, 0}},
                                           Choice{"Block fills", {0, 0, 0, 0, 0, 0, 1}}),
                         [](const auto& info) {
                             std::string name(info.param.caption);
                             std::erase_if(name, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return name;
                         });

TEST(ApplySettings, NeverClearsAnOptionButAssignsEveryCheckBox) {
    ControlStates controls(dialog::form1Layout());
    controls.selectOption("Option3");
    controls.selectOption("Option7");
    for (const std::string_view box : kCheckBoxes) {
        controls.setCheckValue(box, toolkit::kChecked);
    }
    dialog::applySettings(controls, {0, 1080, 9, 0, 0, 0, 0});
    EXPECT_EQ(selectedOptions(controls), (std::set<std::string_view>{"Option3", "Option7"}));
    EXPECT_EQ(checkValues(controls), (Checks{0, 0, 0, 0}));
}

struct BadFlag {
    const char* name;
    std::int32_t settings::RendererSettings::*field;
    std::int32_t value;
    RunTimeError::Kind kind;
    std::string_view caption;
};

void PrintTo(const BadFlag& row, std::ostream* out) { *out << row.name; }

class ApplyingABadFlag : public ::testing::TestWithParam<BadFlag> {};

TEST_P(ApplyingABadFlag, RaisesTheRunTimeErrorNamingTheBox) {
    RendererSettings record{640, 480, 2, 1, 1, 1, 1};
    record.*GetParam().field = GetParam().value;
    ControlStates controls(dialog::form1Layout());
    try {
        dialog::applySettings(controls, record);
        FAIL() << "accepted " << GetParam().value;
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + std::string(GetParam().caption) + "\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(std::to_string(GetParam().value)), std::string::npos) << message;
    }
}

using Kind = RunTimeError::Kind;
INSTANTIATE_TEST_SUITE_P(Flags, ApplyingABadFlag,
                         ::testing::Values(BadFlag{"Three", &RendererSettings::animatedTextures, 3,
                                                   Kind::InvalidPropertyValue, "Animated Textures"},
                                           BadFlag{"Five", &RendererSettings::filtering, 5,
                                                   Kind::InvalidPropertyValue, "Filtering"},
                                           BadFlag{"MinusOne", &RendererSettings::clearOnSwap, -1,
                                                   Kind::InvalidPropertyValue, "Clear on swap"},
                                           BadFlag{"SeventyThousand", &RendererSettings::blockFills,
                                                   70000, Kind::Overflow, "Block fills"},
                                           BadFlag{"MinusFortyThousand",
                                                   &RendererSettings::animatedTextures, -40000,
                                                   Kind::Overflow, "Animated Textures"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollectSettings, NothingSelectedGivesZeros) {
    ControlStates controls(dialog::form1Layout());
    EXPECT_EQ(dialog::collectSettings(controls), RendererSettings{});
}

}  // namespace
