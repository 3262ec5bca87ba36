#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_compositor.h"
#include "support/scoped_variable.h"
#include "support/scratch_directory.h"
#include "toolkit/display/display_loss.h"
#include "toolkit/display/wayland_probe.h"
#include "toolkit/display/window_system.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeCompositor;
using testing_support::ScopedVariable;
using testing_support::Server;
using toolkit::display::DisplayLoss;
using toolkit::display::WindowSystem;

// The probe's report on the display at the path, given what follows its
// name; none without.
std::optional<std::string> reportAbout(const std::string& path, const std::optional<std::string>& problem) {
    if (!problem) {
        return std::nullopt;
    }
    return "the Wayland display \"" + path + "\" " + *problem;
}

struct ProbeCase {
    const char* name;
    Server server;
    std::optional<std::string> problem;  // after "the Wayland display "PATH" "
};

void PrintTo(const ProbeCase& row, std::ostream* out) { *out << row.name; }

class WaylandProbe : public testing_support::ScratchDirectoryTest,
                     public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(WaylandProbe, TellsWhetherTheCompositorAnsweredWithinTheLimit) {
    const std::string path = (directory() / "wayland-test").string();
    const FakeCompositor compositor(path, GetParam().server);

    const auto problem = toolkit::display::waylandProblem(path, 300ms);

    EXPECT_EQ(problem, reportAbout(path, GetParam().problem));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, WaylandProbe,
    ::testing::Values(ProbeCase{"Answers", Server::answers, std::nullopt},
                      ProbeCase{"ClosesTheConnection", Server::closes, "closed the connection"},
                      ProbeCase{"NeverAnswers", Server::silent, "did not answer within 300 ms"},
                      ProbeCase{"NoSocket", Server::absent, "could not be reached: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the main thread is when another thread finds the display gone, and
// what of its work must end before the program does.
enum class Step { work, loop };
enum class Release { none, endInnermost, enterLoop };

struct LossCase {
    const char* name;
    std::vector<Step> opened;  // on the main thread, in order
    bool foundOnMainThread;
    Release release;  // what ends the program; none: the loss itself
};

void PrintTo(const LossCase& row, std::ostream* out) { *out << row.name; }

class DisplayLossTiming : public ::testing::TestWithParam<LossCase> {};

TEST_P(DisplayLossTiming, EndsTheProgramOnlyOnceTheMainThreadsWorkIsDone) {
    std::atomic<int> endings = 0;
    std::string report;
    DisplayLoss loss([&](const std::string& lostReport) {
        report = lostReport;
        ++endings;
    });
    std::vector<std::unique_ptr<DisplayLoss::Work>> work;
    std::vector<std::unique_ptr<DisplayLoss::Loop>> loops;
    std::vector<Step> open = GetParam().opened;
    for (const Step step : open) {
        if (step == Step::work) {
            work.push_back(std::make_unique<DisplayLoss::Work>(loss));
        } else {
            loops.push_back(std::make_unique<DisplayLoss::Loop>(loss));
        }
    }

    std::thread finder;
    if (GetParam().foundOnMainThread) {
        loss.lost("gone");
    } else {
        finder = std::thread([&] { loss.lost("gone"); });
    }
    if (GetParam().release != Release::none) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!loss.holding() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(loss.holding());
        EXPECT_EQ(endings, 0) << "ended while the work still ran";
        if (GetParam().release == Release::enterLoop) {
            loops.push_back(std::make_unique<DisplayLoss::Loop>(loss));
        } else {
            ASSERT_EQ(open.back(), Step::work);
            work.back().reset();
        }
    }
    if (finder.joinable()) {
        finder.join();
    }
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(report, "gone");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DisplayLossTiming,
    ::testing::Values(LossCase{"WaitingForEvents", {Step::loop}, false, Release::none},
                      LossCase{"DuringAnEventsHandlers", {Step::loop, Step::work}, false, Release::endInnermost},
                      LossCase{"InALoopTheHandlersRun", {Step::loop, Step::work, Step::loop}, false, Release::none},
                      LossCase{"BeforeTheFirstLoop", {}, false, Release::enterLoop},
                      LossCase{"FoundByTheMainThreadItself", {Step::loop, Step::work}, true, Release::none}),
    [](const auto& info) { return std::string(info.param.name); });

// The session's variables, and the compositor behind the Wayland display
// they name ("wayland-0" in the runtime directory when WAYLAND_DISPLAY is
// not set).
struct SessionCase {
    const char* name;
    const char* wayland;  // WAYLAND_DISPLAY
    Server compositor;
    const char* x11;      // DISPLAY
    const char* socket;   // WAYLAND_SOCKET
    std::vector<WindowSystem> order;
    std::optional<std::string> problem;  // after "the Wayland display "PATH" "
};

void PrintTo(const SessionCase& row, std::ostream* out) { *out << row.name; }

class WindowSystems : public testing_support::ScratchDirectoryTest,
                      public ::testing::WithParamInterface<SessionCase> {};

TEST_P(WindowSystems, AreTriedWaylandFirstWhereTheSessionNamesOneThatAnswers) {
    const std::string path = (directory() / "wayland-0").string();
    const FakeCompositor compositor(path, GetParam().compositor);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", directory().c_str());
    const ScopedVariable wayland("WAYLAND_DISPLAY", GetParam().wayland);
    const ScopedVariable x11("DISPLAY", GetParam().x11);
    const ScopedVariable socket("WAYLAND_SOCKET", GetParam().socket);

    const auto choice = toolkit::display::chooseWindowSystems();

    EXPECT_EQ(choice.order, GetParam().order);
    EXPECT_EQ(choice.waylandProblem, reportAbout(path, GetParam().problem));
}

constexpr auto kWayland = WindowSystem::Wayland;
constexpr auto kX11 = WindowSystem::X11;
const std::string kNoSocket = "could not be reached: No such file or directory";

INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowSystems,
    ::testing::Values(
        SessionCase{"WaylandAnswers", "wayland-0", Server::answers, nullptr, nullptr, {kWayland, kX11}, std::nullopt},
        SessionCase{"WaylandAnswersBesideX11", "wayland-0", Server::answers, ":1", nullptr, {kWayland, kX11},
                    std::nullopt},
        SessionCase{"WaylandClosesX11Follows", "wayland-0", Server::closes, ":1", nullptr, {kX11},
                    "closed the connection"},
        SessionCase{"WaylandGoneNoX11", "wayland-0", Server::absent, nullptr, nullptr, {}, kNoSocket},
        SessionCase{"AHandedOverConnectionIsNotProbed", "wayland-0", Server::absent, nullptr, "3", {kWayland, kX11},
                    std::nullopt},
        SessionCase{"X11SessionIsNotProbed", nullptr, Server::answers, ":1", nullptr, {kX11}, std::nullopt},
        SessionCase{"AnEmptyWaylandNameIsNone", "", Server::answers, ":1", nullptr, {kX11}, std::nullopt},
        SessionCase{"DefaultWaylandDisplayAnswers", nullptr, Server::answers, nullptr, nullptr, {kWayland, kX11},
                    std::nullopt},
        SessionCase{"NoDisplayNamedAtAll", nullptr, Server::absent, nullptr, nullptr, {kX11}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
