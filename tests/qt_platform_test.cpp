#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QtGlobal>

#include <gtest/gtest.h>

#include "support/fake_compositor.h"
#include "support/scoped_variable.h"
#include "support/scratch_directory.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/scale_factors.h"

namespace {

using testing_support::FakeCompositor;
using testing_support::ScopedVariable;
using testing_support::Server;

struct ScaleCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> report;
};

void PrintTo(const ScaleCase& row, std::ostream* out) { *out << row.name; }

class ScaleFactors : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFactors, AreRefusedUnlessEachIsANumberFromATenthTo16) {
    const auto& environment = GetParam().environment;
    const auto report = toolkit::qt::badScaleFactor([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(report, GetParam().report);
}

const std::string kOne = "QT_SCALE_FACTOR is \"";
const std::string kOneRule = "\", but a scale factor must be a number from 0.1 to 16";
const std::string kEach = "QT_SCREEN_SCALE_FACTORS is \"";
const std::string kEachRule = "\", but each screen's scale factor must be a number from 0.1 to 16";

INSTANTIATE_TEST_SUITE_P(
    Values, ScaleFactors,
    ::testing::Values(
        ScaleCase{"NoneSet", {}, std::nullopt},
        ScaleCase{"EmptyIsUnset", {{"QT_SCALE_FACTOR", ""}}, std::nullopt},
        ScaleCase{"Fraction", {{"QT_SCALE_FACTOR", "1.5"}}, std::nullopt},
        ScaleCase{"SpacesAndSign", {{"QT_SCALE_FACTOR", " +2 "}}, std::nullopt},
        ScaleCase{"Zero", {{"QT_SCALE_FACTOR", "0"}}, kOne + "0" + kOneRule},
        ScaleCase{"Negative", {{"QT_SCALE_FACTOR", "-1"}}, kOne + "-1" + kOneRule},
        ScaleCase{"NotANumber", {{"QT_SCALE_FACTOR", "nan"}}, kOne + "nan" + kOneRule},
        ScaleCase{"Infinite", {{"QT_SCALE_FACTOR", "inf"}}, kOne + "inf" + kOneRule},
        ScaleCase{"Word", {{"QT_SCALE_FACTOR", "abc"}}, kOne + "abc" + kOneRule},
        ScaleCase{"TrailingText", {{"QT_SCALE_FACTOR", "2x"}}, kOne + "2x" + kOneRule},
        ScaleCase{"DecimalComma", {{"QT_SCALE_FACTOR", "1,5"}}, kOne + "1,5" + kOneRule},
        ScaleCase{"Huge", {{"QT_SCALE_FACTOR", "1e9"}}, kOne + "1e9" + kOneRule},
        ScaleCase{"LargestFinite", {{"QT_SCALE_FACTOR", "1e308"}}, kOne + "1e308" + kOneRule},
        ScaleCase{"Tiny", {{"QT_SCALE_FACTOR", "1e-300"}}, kOne + "1e-300" + kOneRule},
        ScaleCase{"AThousand", {{"QT_SCALE_FACTOR", "1000"}}, kOne + "1000" + kOneRule},
        ScaleCase{"BelowATenth", {{"QT_SCALE_FACTOR", "0.05"}}, kOne + "0.05" + kOneRule},
        ScaleCase{"ATenth", {{"QT_SCALE_FACTOR", "0.1"}}, std::nullopt},
        ScaleCase{"Sixteen", {{"QT_SCALE_FACTOR", "16"}}, std::nullopt},
        ScaleCase{"PastSixteen", {{"QT_SCALE_FACTOR", "16.5"}}, kOne + "16.5" + kOneRule},
        ScaleCase{"ScreensInOrder", {{"QT_SCREEN_SCALE_FACTORS", "1;2;1.25;"}}, std::nullopt},
        ScaleCase{"ScreensByName", {{"QT_SCREEN_SCALE_FACTORS", "DP-1=2;HDMI-1=1"}}, std::nullopt},
        ScaleCase{"ScreenAtZero", {{"QT_SCREEN_SCALE_FACTORS", "1;0"}}, kEach + "1;0" + kEachRule},
        ScaleCase{"NamedScreenNotANumber",
                  {{"QT_SCREEN_SCALE_FACTORS", "DP-1=nan"}},
                  kEach + "DP-1=nan" + kEachRule},
        ScaleCase{"ScreenAtSixteen", {{"QT_SCREEN_SCALE_FACTORS", "1;16"}}, std::nullopt},
        ScaleCase{
            "HugeScreen", {{"QT_SCREEN_SCALE_FACTORS", "1;1e9"}}, kEach + "1;1e9" + kEachRule},
        ScaleCase{"NamedScreenPastSixteen",
                  {{"QT_SCREEN_SCALE_FACTORS", "DP-1=16.5"}},
                  kEach + "DP-1=16.5" + kEachRule},
        ScaleCase{"NamedScreenBelowATenth",
                  {{"QT_SCREEN_SCALE_FACTORS", "DP-1=0.05;HDMI-1=1"}},
                  kEach + "DP-1=0.05;HDMI-1=1" + kEachRule},
        ScaleCase{"NamedScreenWithoutFactor",
                  {{"QT_SCREEN_SCALE_FACTORS", "DP-1="}},
                  kEach + "DP-1=" + kEachRule},
        ScaleCase{"FirstBadVariableNamed",
                  {{"QT_SCALE_FACTOR", "0"}, {"QT_SCREEN_SCALE_FACTORS", "-2"}},
                  kOne + "0" + kOneRule}),
    [](const auto& info) { return std::string(info.param.name); });

// The window system a session names, with the user's own choice first.
enum class Naming { unset, empty, answering };

struct PlatformChoice {
    const char* name;
    Naming wayland;                    // WAYLAND_DISPLAY
    const char* x11;                   // DISPLAY
    const char* chosen;                // QT_QPA_PLATFORM as the user set it
    std::vector<std::string> options;  // Qt's, on the command line
    std::string expected;
    std::vector<std::string> optionsLeft;  // for Qt
};

void PrintTo(const PlatformChoice& row, std::ostream* out) { *out << row.name; }

class QtPlatformChoice : public testing_support::ScratchDirectoryTest,
                         public ::testing::WithParamInterface<PlatformChoice> {};

TEST_P(QtPlatformChoice, PrefersWaylandWhereTheSessionNamesIt) {
    // A named display is a compositor that answers, so the choice alone decides.
    const std::string path = (directory() / "wayland-test").string();
    const FakeCompositor compositor(
        path, GetParam().wayland == Naming::answering ? Server::answers : Server::absent);
    const char* named[] = {nullptr, "", path.c_str()};
    const ScopedVariable wayland("WAYLAND_DISPLAY", named[static_cast<int>(GetParam().wayland)]);
    const ScopedVariable x11("DISPLAY", GetParam().x11);
    const ScopedVariable chosen("QT_QPA_PLATFORM", GetParam().chosen);
    // Wayland's default display, unless named, lies in a runtime directory that
    // has none.
    const ScopedVariable runtime("XDG_RUNTIME_DIR", directory().c_str());
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);
    std::vector<std::string> options = GetParam().options;
    toolkit::qt::preparePlatform("vardel-config", options);
    qInstallMessageHandler(nullptr);  // The tests' own output is back.
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), GetParam().expected);
    EXPECT_EQ(options, GetParam().optionsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, QtPlatformChoice,
    ::testing::Values(
        PlatformChoice{"WaylandOnly", Naming::answering, nullptr, nullptr, {}, "wayland;xcb", {}},
        PlatformChoice{"X11Only", Naming::unset, ":1", nullptr, {}, "xcb", {}},
        PlatformChoice{
            "BothNamedWaylandFirst", Naming::answering, ":1", nullptr, {}, "wayland;xcb", {}},
        PlatformChoice{"AnEmptyWaylandNameIsNone", Naming::empty, ":1", nullptr, {}, "xcb", {}},
        PlatformChoice{"TheUsersChoiceWins", Naming::answering, ":1", "xcb", {}, "xcb", {}},
        PlatformChoice{"TheUsersListWithoutAnAbsentWayland",
                       Naming::unset,
                       ":1",
                       "wayland;xcb",
                       {},
                       "xcb",
                       {}},
        PlatformChoice{"ThePlatformOptionWins",
                       Naming::answering,
                       ":1",
                       "wayland",
                       {"-style", "fusion", "-platform", "xcb"},
                       "xcb",
                       {"-style", "fusion"}},
        PlatformChoice{"ThePlatformOptionWithTwoDashes",
                       Naming::answering,
                       ":1",
                       nullptr,
                       {"--platform", "bogus"},
                       "bogus",
                       {}},
        PlatformChoice{"ThePlatformOptionsListWithoutAnAbsentWayland",
                       Naming::unset,
                       ":1",
                       nullptr,
                       {"-platform", "wayland;xcb", "-reverse"},
                       "xcb",
                       {"-reverse"}},
        PlatformChoice{"OtherPlatformOptionsAreQts",
                       Naming::unset,
                       ":1",
                       nullptr,
                       {"-platformtheme", "qt6ct", "-platformpluginpath", "/opt/qt"},
                       "xcb",
                       {"-platformtheme", "qt6ct", "-platformpluginpath", "/opt/qt"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
