#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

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

TEST_P(ScaleFactors, AreRefusedUnlessEachIsANumberAboveZero) {
    const auto& environment = GetParam().environment;
    const auto report = toolkit::qt::badScaleFactor([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(report, GetParam().report);
}

const std::string kOne = "QT_SCALE_FACTOR is \"";
const std::string kOneRule = "\", but a scale factor must be a number above 0";
const std::string kEach = "QT_SCREEN_SCALE_FACTORS is \"";
const std::string kEachRule = "\", but each screen's scale factor must be a number above 0";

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
        ScaleCase{"ScreensInOrder", {{"QT_SCREEN_SCALE_FACTORS", "1;2;1.25;"}}, std::nullopt},
        ScaleCase{"ScreensByName", {{"QT_SCREEN_SCALE_FACTORS", "DP-1=2;HDMI-1=1"}}, std::nullopt},
        ScaleCase{"ScreenAtZero", {{"QT_SCREEN_SCALE_FACTORS", "1;0"}}, kEach + "1;0" + kEachRule},
        ScaleCase{"NamedScreenNotANumber", {{"QT_SCREEN_SCALE_FACTORS", "DP-1=nan"}}, kEach + "DP-1=nan" + kEachRule},
        ScaleCase{"NamedScreenWithoutFactor", {{"QT_SCREEN_SCALE_FACTORS", "DP-1="}}, kEach + "DP-1=" + kEachRule},
        ScaleCase{"FirstBadVariableNamed",
                  {{"QT_SCALE_FACTOR", "0"}, {"QT_SCREEN_SCALE_FACTORS", "-2"}},
                  kOne + "0" + kOneRule}),
    [](const auto& info) { return std::string(info.param.name); });

// The window system a session names, with the user's own choice first.
enum class Naming { unset, empty, answering };

struct PlatformChoice {
    const char* name;
    Naming wayland;       // WAYLAND_DISPLAY
    const char* x11;      // DISPLAY
    const char* chosen;   // QT_QPA_PLATFORM as the user set it
    std::string expected;
};

void PrintTo(const PlatformChoice& row, std::ostream* out) { *out << row.name; }

class QtPlatformChoice : public testing_support::ScratchDirectoryTest,
                         public ::testing::WithParamInterface<PlatformChoice> {};

TEST_P(QtPlatformChoice, PrefersWaylandWhereTheSessionNamesIt) {
    // A named display is a compositor that answers, so the choice alone decides.
    const std::string path = (directory() / "wayland-test").string();
    const FakeCompositor compositor(path, GetParam().wayland == Naming::answering ? Server::answers : Server::absent);
    const char* named[] = {nullptr, "", path.c_str()};
    const ScopedVariable wayland("WAYLAND_DISPLAY", named[static_cast<int>(GetParam().wayland)]);
    const ScopedVariable x11("DISPLAY", GetParam().x11);
    const ScopedVariable chosen("QT_QPA_PLATFORM", GetParam().chosen);
    toolkit::qt::preparePlatform("vardel-config");
    qInstallMessageHandler(nullptr);  // the tests' own output again
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, QtPlatformChoice,
    ::testing::Values(PlatformChoice{"WaylandOnly", Naming::answering, nullptr, nullptr, "wayland;xcb"},
                      PlatformChoice{"X11Only", Naming::unset, ":1", nullptr, "xcb"},
                      PlatformChoice{"BothNamedWaylandFirst", Naming::answering, ":1", nullptr, "wayland;xcb"},
                      PlatformChoice{"AnEmptyWaylandNameIsNone", Naming::empty, ":1", nullptr, "xcb"},
                      PlatformChoice{"TheUsersChoiceWins", Naming::answering, ":1", "xcb", "xcb"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
