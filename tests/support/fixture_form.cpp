#include "support/fixture_form.h"

#include <array>

namespace testing_support {
namespace {

using toolkit::ControlKind;

constexpr auto kFrame = ControlKind::Frame;
constexpr auto kOption = ControlKind::OptionButton;
constexpr auto kCheck = ControlKind::CheckBox;
constexpr auto kButton = ControlKind::PushButton;

// "Front" covers the right edge of "Outer" between its own border and its
// controls, where nothing but its background may show.
constexpr std::array<toolkit::ControlDescription, 15> kControls = {{
    // name       kind     container caption      left  top   width height tab
    {"Outer",    kFrame,  "Sheet",  "Outer",     120,  0,    2250, 1800, 0},
    {"OuterA",   kOption, "Outer",  "Outer A",   120,  240,  900,  195,  1},
    {"OuterB",   kOption, "Outer",  "Outer B",   120,  480,  900,  195,  2},
    {"Inner",    kFrame,  "Outer",  "Inner",     120,  720,  1500, 1020, 3},
    {"InnerA",   kOption, "Inner",  "Inner A",   120,  240,  1200, 195,  4},
    {"InnerB",   kOption, "Inner",  "Inner B",   120,  480,  1200, 195,  5},
    {"InnerBox", kCheck,  "Inner",  "Inner box", 120,  720,  1200, 195,  6},
    {"OuterBox", kCheck,  "Outer",  "Outer box", 1050, 240,  1050, 195,  7},
    {"Front",    kFrame,  "Sheet",  "Front",     2100, 480,  1440, 1200, 8},
    {"FrontA",   kOption, "Front",  "Front A",   300,  240,  900,  195,  9},
    {"FrontB",   kOption, "Front",  "Front B",   300,  480,  900,  195,  10},
    {"FrontBox", kCheck,  "Front",  "Front box", 300,  720,  1050, 195,  11},
    {"FormBox",  kCheck,  "Sheet",  "Form box",  120,  1860, 1200, 195,  12},
    {"Apply",    kButton, "Sheet",  "Apply",     2250, 1800, 600,  375,  13},
    {"Close",    kButton, "Sheet",  "Close",     2940, 1800, 600,  375,  14},
}};

constexpr toolkit::FormDescription kFixture = {
    "Sheet", "Toolkit fixture", 3600, 2280, kControls, "Apply", "Close",
    {.minimizeBox = true, .maximizeBox = false, .resizable = false},
    {.points = 8, .linuxFace = "Liberation Sans", .windowsFace = "MS Shell Dlg 2"},
    195,
};

}  // namespace

const toolkit::FormDescription& fixtureForm() { return kFixture; }

}  // namespace testing_support
