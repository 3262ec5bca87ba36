#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <QtGlobal>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
#include "toolkit/qt/display_loss.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/scale_factors.h"
#include "toolkit/qt/wayland_probe.h"

namespace {

using namespace std::chrono_literals;
using toolkit::qt::DisplayLoss;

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

// A compositor's socket in the test's directory, served by a thread.
enum class Server { absent, closes, silent, answers };

class FakeCompositor {
public:
    FakeCompositor(const std::string& path, Server behaviour) {
        if (behaviour == Server::absent) {
            return;
        }
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        server_ = std::thread([this, behaviour] { serve(behaviour); });
    }
    ~FakeCompositor() {
        // Wakes an accept that no client came to.
        if (listener_ >= 0) {
            ::shutdown(listener_, SHUT_RDWR);
        }
        if (server_.joinable()) {
            server_.join();
        }
        for (const int fd : {listener_, client_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

private:
    void serve(Server behaviour) {
        client_ = ::accept(listener_, nullptr, nullptr);
        if (behaviour == Server::closes) {
            ::close(client_);
            client_ = -1;
        }
        if (behaviour == Server::answers) {
            // The sync request in, its callback's done event out.
            std::array<std::uint32_t, 3> message{};
            if (::recv(client_, message.data(), sizeof message, MSG_WAITALL) == sizeof message) {
                message = {message[2], 12u << 16, 1};
                EXPECT_EQ(::send(client_, message.data(), sizeof message, MSG_NOSIGNAL), 12);
            }
        }
    }

    int listener_ = -1;
    int client_ = -1;
    std::thread server_;
};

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

    const auto problem = toolkit::qt::waylandProblem(path, 300ms);

    if (GetParam().problem) {
        EXPECT_EQ(problem, "the Wayland display \"" + path + "\" " + *GetParam().problem);
    } else {
        EXPECT_EQ(problem, std::nullopt);
    }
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

// Sets a variable for the test's length and puts it back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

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
