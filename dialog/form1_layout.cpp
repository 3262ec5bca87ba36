#include "dialog/form1_layout.h"

#include <array>

namespace dialog {
namespace {

using toolkit::ControlKind;

constexpr auto kFrame = ControlKind::Frame;
constexpr auto kOption = ControlKind::OptionButton;
constexpr auto kCheck = ControlKind::CheckBox;
constexpr auto kButton = ControlKind::PushButton;

// "Textures" belongs to the form, not to "Setup": its numbers are form
// coordinates and it is drawn in front of "Setup".
constexpr std::array<toolkit::ControlDescription, 18> kControls = {{
    // name       kind     container  caption               left  top   width height tab
    {"Frame1",   kFrame,  "Form1",   "Setup",              100,  0,    3855, 2895, 0},
    {"Frame2",   kFrame,  "Frame1",  "Display mode",       120,  240,  1575, 1935, 1},
    {"Option1",  kOption, "Frame2",  "320 X 200",          120,  240,  1335, 195,  2},
    {"Option2",  kOption, "Frame2",  "320 X 240",          120,  480,  1215, 195,  3},
    {"Option3",  kOption, "Frame2",  "640 X 480",          120,  720,  1215, 195,  4},
    {"Option4",  kOption, "Frame2",  "800 X 600",          120,  960,  1095, 195,  5},
    {"Option5",  kOption, "Frame2",  "1024 X 768",         120,  1200, 1335, 195,  6},
    {"Frame3",   kFrame,  "Form1",   "Textures",           1920, 360,  1935, 1935, 7},
    {"Option7",  kOption, "Frame3",  "Complete palette",   120,  960,  1575, 195,  8},
    {"Option8",  kOption, "Frame3",  "Multi palette",      120,  720,  1215, 195,  9},
    {"Option9",  kOption, "Frame3",  "Single Palette",     120,  480,  1335, 195,  10},
    {"Option10", kOption, "Frame3",  "None",               120,  240,  1335, 195,  11},
    {"Check1",   kCheck,  "Frame3",  "Animated Textures",  120,  1320, 1695, 195,  12},
    {"Check2",   kCheck,  "Frame3",  "Filtering",          120,  1560, 975,  195,  13},
    {"Check3",   kCheck,  "Frame1",  "Clear on swap",      120,  2280, 1455, 195,  14},
    {"Check4",   kCheck,  "Frame1",  "Block fills",        120,  2520, 1215, 195,  15},
    {"Command1", kButton, "Frame1",  "Save",               1920, 2400, 855,  375,  16},
    {"Command2", kButton, "Frame1",  "Cancel",             2880, 2400, 855,  375,  17},
}};

constexpr toolkit::FormDescription kForm1 = {
    "Form1", "Vardel D3D PSEmu Pro renderer", 4065, 3000, kControls, "Command1", "Command2",
    // A fixed size, so nothing to maximize; a user may still put it away.
    {.minimizeBox = true, .maximizeBox = false, .resizable = false},
    // The size the layout was designed for, in each platform's dialog face.
    {.points = 8, .linuxFace = "Liberation Sans", .windowsFace = "MS Shell Dlg 2"},
    195,  // 13 pixels at 96 dots per inch, as tall as a row
};

}  // namespace

const toolkit::FormDescription& form1Layout() { return kForm1; }

}  // namespace dialog
