#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "support/fake_compositor.h"
#include "support/scoped_variable.h"
#include "support/scratch_directory.h"
#include "toolkit/display/display_loss.h"
#include "toolkit/display/opening.h"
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
const std::string kDpi = "QT_FONT_DPI is \"";
const std::string kDpiRule = "\", but a font density must be a number from 9.6 to 1536 dpi";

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
        ScaleCase{"FontDpiTypical", {{"QT_FONT_DPI", "144"}}, std::nullopt},
        ScaleCase{"FontDpiAtItsLeast", {{"QT_FONT_DPI", "9.6"}}, std::nullopt},
        ScaleCase{"FontDpiAtItsMost", {{"QT_FONT_DPI", "1536"}}, std::nullopt},
        ScaleCase{"FontDpiTooSmall", {{"QT_FONT_DPI", "9"}}, kDpi + "9" + kDpiRule},
        ScaleCase{"FontDpiTooLarge", {{"QT_FONT_DPI", "100000"}}, kDpi + "100000" + kDpiRule},
        ScaleCase{"FontDpiHuge", {{"QT_FONT_DPI", "2000000000"}}, kDpi + "2000000000" + kDpiRule},
        ScaleCase{"FontDpiNotANumber", {{"QT_FONT_DPI", "high"}}, kDpi + "high" + kDpiRule},
        ScaleCase{"FirstBadVariableNamed",
                  {{"QT_SCALE_FACTOR", "0"}, {"QT_SCREEN_SCALE_FACTORS", "-2"}},
                  kOne + "0" + kOneRule}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole scale and font density on the window's screen, from the
// variables and what the window system gives; each factor alone is within
// its bounds.
struct DensityCase {
    const char* name;
    std::map<std::string, std::string> environment;
    toolkit::qt::Screen screen;
    std::optional<std::string> report;
};

void PrintTo(const DensityCase& row, std::ostream* out) { *out << row.name; }

class Densities : public ::testing::TestWithParam<DensityCase> {};

TEST_P(Densities, AreBoundedAsAWhole) {
    const auto& environment = GetParam().environment;
    const auto report = toolkit::qt::badDensity(
        [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        },
        GetParam().screen);
    EXPECT_EQ(report, GetParam().report);
}

// A screen at the given whole ratio and the logical density per unit of it.
toolkit::qt::Screen x11Screen(double ratio, double logicalDpi = 96) {
    return {"VGA-1", 0, ratio, logicalDpi, true};
}
toolkit::qt::Screen waylandScreen(double ratio, const char* name = "HEADLESS-1",
                                  std::size_t index = 0) {
    return {name, index, ratio, 96, false};
}
const std::string kScaleRule = ", but a scale must be from 0.1 to 16";
const std::string kFontRule = ", but a font density must be a number from 9.6 to 1536 dpi";

INSTANTIATE_TEST_SUITE_P(
    Products, Densities,
    ::testing::Values(
        DensityCase{"Plain", {}, x11Screen(1), std::nullopt},
        DensityCase{
            "ScaleFactorAtItsMost", {{"QT_SCALE_FACTOR", "16"}}, x11Screen(16), std::nullopt},
        DensityCase{"ScaleFactorAndScreenPastTheMost",
                    {{"QT_SCALE_FACTOR", "16"}, {"QT_SCREEN_SCALE_FACTORS", "16"}},
                    x11Screen(256),
                    "the window's scale would be 256, the product of QT_SCALE_FACTOR 16 and "
                    "QT_SCREEN_SCALE_FACTORS 16" +
                        kScaleRule},
        DensityCase{"ScaleFactorAndScreenBelowTheLeast",
                    {{"QT_SCALE_FACTOR", "0.1"}, {"QT_SCREEN_SCALE_FACTORS", "0.1"}},
                    x11Screen(0.01),
                    "the window's scale would be 0.01, the product of QT_SCALE_FACTOR 0.1 and "
                    "QT_SCREEN_SCALE_FACTORS 0.1" +
                        kScaleRule},
        DensityCase{"ScreenByNameTimesCompositor",
                    {{"QT_SCREEN_SCALE_FACTORS", "DP-1=1;HEADLESS-1=10"}},
                    waylandScreen(20, "HEADLESS-1", 1),
                    "the window's scale would be 20, the product of QT_SCREEN_SCALE_FACTORS 10 "
                    "and the screen's 2" +
                        kScaleRule},
        DensityCase{"ScreenByPlaceTimesCompositor",
                    {{"QT_SCREEN_SCALE_FACTORS", "1;10"}},
                    waylandScreen(20, "HEADLESS-2", 1),
                    "the window's scale would be 20, the product of QT_SCREEN_SCALE_FACTORS 10 "
                    "and the screen's 2" +
                        kScaleRule},
        DensityCase{"AnotherScreensEntryIsNotOurs",
                    {{"QT_SCREEN_SCALE_FACTORS", "1;10"}},
                    waylandScreen(2),
                    std::nullopt},
        DensityCase{"ScaleFactorTimesXftDpi",
                    {{"QT_SCALE_FACTOR", "8"}},
                    x11Screen(24),
                    "the window's scale would be 24, the product of QT_SCALE_FACTOR 8 and "
                    "Xft.dpi's 3" +
                        kScaleRule},
        DensityCase{"ScaleFactorTimesFontDpi",
                    {{"QT_SCALE_FACTOR", "16"}, {"QT_FONT_DPI", "192"}},
                    x11Screen(32),
                    "the window's scale would be 32, the product of QT_SCALE_FACTOR 16 and "
                    "QT_FONT_DPI's 2" +
                        kScaleRule},
        DensityCase{"AllThreeAtOnce",
                    {{"QT_SCALE_FACTOR", "4"}, {"QT_SCREEN_SCALE_FACTORS", "2"}},
                    waylandScreen(24),
                    "the window's scale would be 24, the product of QT_SCALE_FACTOR 4, "
                    "QT_SCREEN_SCALE_FACTORS 2 and the screen's 3" +
                        kScaleRule},
        DensityCase{"XftDpiPastTheMost", {}, x11Screen(100), "Xft.dpi is 9600" + kFontRule},
        DensityCase{"XftDpiHuge", {}, x11Screen(2e9 / 96), "Xft.dpi is 2000000000" + kFontRule},
        DensityCase{"XftDpiBelowTheLeast", {}, x11Screen(5.0 / 96), "Xft.dpi is 5" + kFontRule},
        DensityCase{"XftDpiAtItsMost", {}, x11Screen(16), std::nullopt},
        DensityCase{
            "FontDpiSetDecidesTheFont", {{"QT_FONT_DPI", "1536"}}, x11Screen(16), std::nullopt},
        DensityCase{"CompositorPastTheMost",
                    {},
                    waylandScreen(32),
                    "the screen's font density is 3072" + kFontRule}),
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

// What was tried, and how it ended, for the report on a window that could
// not be opened; the user's choice and the session's variables as given.
struct OpeningCase {
    const char* name;
    Naming wayland;                    // WAYLAND_DISPLAY, if not absent
    bool waylandAbsent;                // named, but no compositor there
    const char* x11;                   // DISPLAY
    const char* chosen;                // QT_QPA_PLATFORM
    std::vector<std::string> options;  // Qt's, on the command line
    std::vector<std::string> available;
    toolkit::display::WaylandEnd end;
    std::string report;                     // after "could not open the window: "
    std::optional<std::string> unanswered;  // the same, when the start waits too long
};

void PrintTo(const OpeningCase& row, std::ostream* out) { *out << row.name; }

class StartUpReports : public testing_support::ScratchDirectoryTest,
                       public ::testing::WithParamInterface<OpeningCase> {
protected:
    // WAYLAND_PATH in a row's text is the Wayland display's path.
    std::string expected(std::string text) const {
        const std::string path = (directory() / "wayland-0").string();
        for (auto at = text.find("WAYLAND_PATH"); at != std::string::npos;
             at = text.find("WAYLAND_PATH")) {
            text.replace(at, 12, path);
        }
        return "could not open the window: " + text;
    }
};

TEST_P(StartUpReports, NameEachDisplayThatWasTriedAndNoOther) {
    const OpeningCase& row = GetParam();
    const std::string path = (directory() / "wayland-0").string();
    const FakeCompositor compositor(path, row.wayland == Naming::answering && !row.waylandAbsent
                                              ? Server::answers
                                              : Server::absent);
    const ScopedVariable wayland("WAYLAND_DISPLAY",
                                 row.wayland == Naming::answering ? path.c_str() : nullptr);
    const ScopedVariable x11("DISPLAY", row.x11);
    const ScopedVariable chosen("QT_QPA_PLATFORM", row.chosen);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", directory().c_str());
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);
    const auto& names = toolkit::qt::platformNames();
    std::vector<std::string> options = row.options;

    const auto user = toolkit::display::takeUsersPlatform(names, options);
    const auto plan = toolkit::display::planPlatforms(names, user);

    const std::string report =
        plan.refusal ? *plan.refusal
                     : toolkit::display::noWindowReport(plan, names, row.available, row.end);
    EXPECT_EQ(report, expected(row.report));
    if (row.unanswered) {
        EXPECT_EQ(toolkit::display::unansweredStartReport(plan, names), expected(*row.unanswered));
    }
}

using toolkit::display::WaylandEnd;
const std::vector<std::string> kQtHas = {"offscreen", "wayland", "xcb"};
const std::string kGone =
    "the Wayland display \"WAYLAND_PATH\" could not be reached: No such "
    "file or directory";
const std::string kX918 = "the X display \":918\" could not be opened";
const std::string kWaylandSilent =
    "the Wayland display \"WAYLAND_PATH\" did not answer within 3 seconds";
const std::string kX918Silent = "the X display \":918\" did not answer within 3 seconds";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Attempts, StartUpReports,
    ::testing::Values(
        OpeningCase{"X11Alone", Naming::unset, false, ":918", nullptr, {}, kQtHas,
                    WaylandEnd::unknown, kX918, kX918Silent},
        OpeningCase{"NothingNamed", Naming::unset, false, nullptr, nullptr, {}, kQtHas,
                    WaylandEnd::unknown, kGone, "the X display did not answer within 3 seconds"},
        OpeningCase{"WaylandGoneX11Named", Naming::answering, true, ":918", nullptr, {}, kQtHas,
                    WaylandEnd::unknown, kGone + ", and " + kX918, kX918Silent},
        OpeningCase{"WaylandGoneNoX11", Naming::answering, true, nullptr, nullptr, {}, kQtHas,
                    WaylandEnd::unknown, kGone, std::nullopt},
        OpeningCase{"WaylandClosedDuringStartNoX11", Naming::answering, false, nullptr, nullptr,
                    {}, kQtHas, WaylandEnd::closed,
                    "the Wayland display \"WAYLAND_PATH\" closed the connection", kWaylandSilent},
        OpeningCase{"WaylandClosedDuringStartX11Named", Naming::answering, false, ":918",
                    nullptr, {}, kQtHas, WaylandEnd::closed,
                    "the Wayland display \"WAYLAND_PATH\" closed the connection, and " + kX918,
                    kWaylandSilent},
        OpeningCase{"WaylandFailedDuringStartNoX11", Naming::answering, false, nullptr, nullptr,
                    {}, kQtHas, WaylandEnd::failed,
                    "the Wayland display \"WAYLAND_PATH\" failed", std::nullopt},
        OpeningCase{"QtWithoutWaylandX11Named", Naming::answering, false, ":918", nullptr, {},
                    {"xcb"}, WaylandEnd::failed, kX918, std::nullopt},
        OpeningCase{"UnknownPlatformOption", Naming::unset, false, ":918", nullptr,
                    {"-platform", "bogus"}, kQtHas, WaylandEnd::unknown,
                    "-platform is \"bogus\", but this build can use \"wayland\" or \"xcb\"",
                    std::nullopt},
        OpeningCase{"UnknownPlatformVariableWithoutWayland", Naming::unset, false, ":918",
                    "bogus", {}, {"xcb"}, WaylandEnd::unknown,
                    "QT_QPA_PLATFORM is \"bogus\", but this build can use \"xcb\"",
                    std::nullopt},
        OpeningCase{"UsersX11", Naming::unset, false, ":918", "xcb", {}, kQtHas,
                    WaylandEnd::unknown, kX918 + ", with QT_QPA_PLATFORM \"xcb\"", kX918Silent},
        OpeningCase{"UsersX11WithoutDisplay", Naming::unset, false, nullptr, nullptr,
                    {"-platform", "xcb"}, kQtHas, WaylandEnd::unknown,
                    "no display could be opened with -platform \"xcb\"", std::nullopt},
        OpeningCase{"UsersListPastAnAbsentWayland", Naming::answering, true, ":918",
                    "wayland;xcb", {}, kQtHas, WaylandEnd::unknown,
                    kGone + ", and " + kX918 + ", with QT_QPA_PLATFORM \"wayland;xcb\"",
                    kX918Silent},
        OpeningCase{"UsersWaylandAloneAbsent", Naming::answering, true, ":918", "wayland", {},
                    kQtHas, WaylandEnd::unknown, kGone, std::nullopt},
        OpeningCase{"UsersOtherPlatform", Naming::unset, false, ":918", "offscreen", {}, kQtHas,
                    WaylandEnd::unknown,
                    "no display could be opened with QT_QPA_PLATFORM \"offscreen\"",
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Qt's own messages about its display, as its platforms print them, and
// the report each gets while Qt starts and once the window is up.
struct MessageCase {
    const char* name;
    const char* message;
    std::optional<std::string> beforeWindow;
    std::optional<std::string> windowUp;
};

void PrintTo(const MessageCase& row, std::ostream* out) { *out << row.name; }

class QtDisplayMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(QtDisplayMessages, AreReportedInOurWordsWhereTheyTellOfTheDisplay) {
    const MessageCase& row = GetParam();
    const std::string name = "the Wayland display \"/run/wayland-1\"";
    const auto meaning =
        toolkit::display::displayMessageMeaning(toolkit::qt::displayMessages(), row.message);
    const auto report = [&](bool windowUp) -> std::optional<std::string> {
        if (!meaning) {
            return std::nullopt;
        }
        return toolkit::display::displayMessageReport(*meaning, row.message, windowUp, name);
    };
    EXPECT_EQ(report(false), row.beforeWindow);
    EXPECT_EQ(report(true), row.windowUp);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, QtDisplayMessages,
    ::testing::Values(
        MessageCase{"XServerDied", "The X11 connection broke (error 1). Did the X11 server die?",
                    std::nullopt, "the window was lost: the X server went away"},
        MessageCase{"XConnectionOutOfMemory", "The X11 connection broke: Out of memory (code 3)",
                    "could not open the window: the window toolkit ran out of memory",
                    "the window toolkit ran out of memory"},
        MessageCase{"XConnectionError", "The X11 connection broke: Error (code 1)", std::nullopt,
                    "the window was lost: the X server went away"},
        MessageCase{"CompositorDied",
                    "The Wayland connection broke. Did the Wayland compositor die?",
                    "could not open the window: the Wayland display \"/run/wayland-1\" closed "
                    "the connection",
                    "the window was lost: the Wayland compositor went away"},
        MessageCase{"WaylandFatalError",
                    "The Wayland connection experienced a fatal error: Invalid argument",
                    "could not open the window: the Wayland display \"/run/wayland-1\" failed: "
                    "Invalid argument",
                    "the window was lost: The Wayland connection experienced a fatal error: "
                    "Invalid argument"},
        MessageCase{"NoRoomForAThread",
                    "QThread::start: Thread creation error (Resource temporarily unavailable)",
                    "could not open the window: the window toolkit could not start a thread: "
                    "Resource temporarily unavailable",
                    "the window toolkit could not start a thread: Resource temporarily "
                    "unavailable"},
        MessageCase{"XDisplayNotReached", "could not connect to display :918", std::nullopt,
                    std::nullopt},
        MessageCase{"StyleNotFound", "The style \"bogus\" could not be found", std::nullopt,
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt started on Wayland, with the compositor's end of the handed-over
// connection closed or kept during the start; "started" follows a start that
// went on.
[[noreturn]] void startWhileTheCompositor(bool closes) {
    std::array<int, 2> pair{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair.data()) != 0) {
        std::perror("socketpair");
        std::_Exit(2);
    }
    const std::string handed = std::to_string(pair[0]);
    const ScopedVariable handedOver("WAYLAND_SOCKET", handed.c_str());
    const ScopedVariable chosen("QT_QPA_PLATFORM", "wayland");
    std::vector<std::string> options;
    toolkit::qt::preparePlatform("vardel-config", options);
    toolkit::qt::startApplication([&pair, closes] {
        // Qt's library takes the connection over; a compositor that closes
        // does so before Qt reads again.
        ::unsetenv("WAYLAND_SOCKET");
        if (closes) {
            ::close(pair[1]);
        }
    });
    std::fputs("started\n", stderr);
    std::_Exit(0);
}

struct ClosedStartCase {
    const char* name;
    bool closes;
    int status;
    const char* stderrPattern;
};

void PrintTo(const ClosedStartCase& row, std::ostream* out) { *out << row.name; }

class WaylandStart : public ::testing::TestWithParam<ClosedStartCase> {};

// A close that Qt has not read when its start returns is reported then, as
// a window that could not be opened, not later as one that was lost.
TEST_P(WaylandStart, ReportsACompositorThatClosedTheConnectionBeforeQtSawIt) {
    // The check follows Qt's own start on Wayland: qt.wayland.closed-during-start
    // runs this on headless sway.
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        GTEST_SKIP() << "Qt is not on Wayland in this run";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWhileTheCompositor(GetParam().closes),
                ::testing::ExitedWithCode(GetParam().status), GetParam().stderrPattern);
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, WaylandStart,
    ::testing::Values(ClosedStartCase{"Closed", true, 1,
                                      "^vardel-config: error: could not open the window: the "
                                      "Wayland connection WAYLAND_SOCKET \"[0-9]+\" closed the "
                                      "connection\n$"},
                      ClosedStartCase{"StillThere", false, 0, "^started\n$"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
