#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_compositor.h"
#include "support/fixture_form.h"
#include "support/scoped_variable.h"
#include "support/scratch_directory.h"
#include "toolkit/display/display_loss.h"
#include "toolkit/display/watchdog.h"
#include "toolkit/display/wayland_probe.h"
#include "toolkit/display/window_system.h"
#include "toolkit/form_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeCompositor;
using testing_support::ScopedVariable;
using testing_support::Server;
using toolkit::display::DisplayLoss;
using toolkit::display::WindowSystem;

// The probe's report on the display at the path, given what follows its
// name; none without.
std::optional<std::string> reportAbout(const std::string& path,
                                       const std::optional<std::string>& problem) {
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
    ::testing::Values(
        ProbeCase{"Answers", Server::answers, std::nullopt},
        ProbeCase{"AnswersInTwoParts", Server::answersInParts, std::nullopt},
        ProbeCase{"ClosesTheConnection", Server::closes, "closed the connection"},
        ProbeCase{"ReadsTheRequestThenCloses", Server::readsThenCloses, "closed the connection"},
        ProbeCase{"AnswersWithGarbage", Server::garbage,
                  "answered with something that is not a Wayland message"},
        ProbeCase{"NeverAnswers", Server::silent, "did not answer within 300 ms"},
        ProbeCase{"NoSocket", Server::absent, "could not be reached: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest path a local socket's address holds is one byte short of its
// field, for the terminating zero; the probe refuses a longer one by name.
struct PathLengthCase {
    const char* name;
    std::size_t length;
    Server server;
    std::optional<std::string> problem;
};

void PrintTo(const PathLengthCase& row, std::ostream* out) { *out << row.name; }

class SocketPathLength : public testing_support::ScratchDirectoryTest,
                         public ::testing::WithParamInterface<PathLengthCase> {};

TEST_P(SocketPathLength, IsBoundByTheAddressField) {
    // Relative to the scratch directory, which is the working directory, so
    // that the length is the row's wherever the directory lies.
    const std::string path = "./" + std::string(GetParam().length - 2, 'w');
    const FakeCompositor compositor(path, GetParam().server);

    const auto problem = toolkit::display::waylandProblem(path, 300ms);

    EXPECT_EQ(problem, reportAbout(path, GetParam().problem));
}

constexpr std::size_t kAddressField = sizeof(sockaddr_un::sun_path);

INSTANTIATE_TEST_SUITE_P(
    Lengths, SocketPathLength,
    ::testing::Values(PathLengthCase{"LongestThatFits", kAddressField - 1, Server::answers,
                                     std::nullopt},
                      PathLengthCase{"OneTooLong", kAddressField, Server::absent,
                                     "could not be reached: File name too long"},
                      PathLengthCase{"FarTooLong", kAddressField + 40, Server::absent,
                                     "could not be reached: File name too long"}),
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
    ::testing::Values(
        LossCase{"WaitingForEvents", {Step::loop}, false, Release::none},
        LossCase{"DuringAnEventsHandlers", {Step::loop, Step::work}, false, Release::endInnermost},
        LossCase{
            "InALoopTheHandlersRun", {Step::loop, Step::work, Step::loop}, false, Release::none},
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
    const char* x11;  // DISPLAY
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
    const ScopedVariable socket("WAYLAND_SOCKET", nullptr);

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
        SessionCase{"WaylandAnswers",
                    "wayland-0",
                    Server::answers,
                    nullptr,
                    {kWayland, kX11},
                    std::nullopt},
        SessionCase{"WaylandAnswersBesideX11",
                    "wayland-0",
                    Server::answers,
                    ":1",
                    {kWayland, kX11},
                    std::nullopt},
        SessionCase{"WaylandClosesX11Follows",
                    "wayland-0",
                    Server::closes,
                    ":1",
                    {kX11},
                    "closed the connection"},
        SessionCase{"WaylandAnswersGarbageX11Follows",
                    "wayland-0",
                    Server::garbage,
                    ":1",
                    {kX11},
                    "answered with something that is not a Wayland message"},
        SessionCase{"WaylandGoneNoX11", "wayland-0", Server::absent, nullptr, {}, kNoSocket},
        SessionCase{"X11SessionIsNotProbed", nullptr, Server::answers, ":1", {kX11}, std::nullopt},
        SessionCase{"AnEmptyWaylandNameIsNone", "", Server::answers, ":1", {kX11}, std::nullopt},
        SessionCase{"DefaultWaylandDisplayAnswers",
                    nullptr,
                    Server::answers,
                    nullptr,
                    {kWayland, kX11},
                    std::nullopt},
        SessionCase{"NoDisplayNamedAtAll", nullptr, Server::absent, nullptr, {kX11}, kNoSocket}),
    [](const auto& info) { return std::string(info.param.name); });

// What WAYLAND_SOCKET, a connection handed over already made, holds.
enum class Handed {
    connectedSocket,
    unconnectedSocket,
    datagramSocket,
    regularFile,
    fifo,
    characterDevice,
    closedDescriptor,
    notANumber,
    negative,
};

struct HandedOverCase {
    const char* name;
    Handed handed;
    const char* x11;  // DISPLAY
    std::vector<WindowSystem> order;
    std::optional<std::string> what;  // in the report's parentheses
};

void PrintTo(const HandedOverCase& row, std::ostream* out) { *out << row.name; }

// The descriptors a row hands over, closed at the end of the test.
class Descriptors {
public:
    ~Descriptors() {
        for (const int fd : open_) {
            ::close(fd);
        }
    }
    int keep(int fd) {
        EXPECT_GE(fd, 0) << std::strerror(errno);
        open_.push_back(fd);
        return fd;
    }

private:
    std::vector<int> open_;
};

// WAYLAND_SOCKET's value for the row; peer is the other end of a pair.
std::string handedOver(Handed handed, const std::filesystem::path& directory,
                       Descriptors& descriptors, int& peer) {
    std::array<int, 2> pair{-1, -1};
    switch (handed) {
    case Handed::connectedSocket:
    case Handed::datagramSocket:
        EXPECT_EQ(
            ::socketpair(AF_UNIX, handed == Handed::connectedSocket ? SOCK_STREAM : SOCK_DGRAM, 0,
                         pair.data()),
            0);
        peer = descriptors.keep(pair[1]);
        return std::to_string(descriptors.keep(pair[0]));
    case Handed::unconnectedSocket:
        return std::to_string(descriptors.keep(::socket(AF_UNIX, SOCK_STREAM, 0)));
    case Handed::regularFile:
        return std::to_string(
            descriptors.keep(::open((directory / "file").c_str(), O_RDWR | O_CREAT, 0600)));
    case Handed::fifo:
        EXPECT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
        return std::to_string(
            descriptors.keep(::open((directory / "fifo").c_str(), O_RDWR | O_NONBLOCK)));
    case Handed::characterDevice:
        return std::to_string(descriptors.keep(::open("/dev/null", O_RDWR)));
    case Handed::closedDescriptor: {
        const int fd = ::open("/dev/null", O_RDONLY);
        ::close(fd);
        return std::to_string(fd);
    }
    case Handed::notANumber:
        return "wayland-0";
    case Handed::negative:
        return "-1";
    }
    return {};
}

class HandedOverConnection : public testing_support::ScratchDirectoryTest,
                             public ::testing::WithParamInterface<HandedOverCase> {};

TEST_P(HandedOverConnection, IsTakenUnprobedWhenItIsAConnectedSocket) {
    // No compositor at Wayland's default display: the handed-over
    // connection alone decides.
    const ScopedVariable runtime("XDG_RUNTIME_DIR", directory().c_str());
    const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedVariable x11("DISPLAY", GetParam().x11);
    Descriptors descriptors;
    int peer = -1;
    const std::string value = handedOver(GetParam().handed, directory(), descriptors, peer);
    const ScopedVariable socket("WAYLAND_SOCKET", value.c_str());

    const auto choice = toolkit::display::chooseWindowSystems();

    EXPECT_EQ(choice.order, GetParam().order);
    std::optional<std::string> report;
    if (GetParam().what) {
        report = "WAYLAND_SOCKET is \"" + value + "\", which is not a connected socket (" +
                 *GetParam().what + ")";
    }
    EXPECT_EQ(choice.waylandProblem, report);
    if (peer >= 0) {
        std::array<std::byte, 16> sent{};
        EXPECT_LT(::recv(peer, sent.data(), sent.size(), MSG_DONTWAIT), 0)
            << "something was sent on the connection";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, HandedOverConnection,
    ::testing::Values(
        HandedOverCase{
            "ConnectedSocket", Handed::connectedSocket, nullptr, {kWayland, kX11}, std::nullopt},
        HandedOverCase{"ConnectedSocketBesideX11",
                       Handed::connectedSocket,
                       ":1",
                       {kWayland, kX11},
                       std::nullopt},
        HandedOverCase{"UnconnectedSocket",
                       Handed::unconnectedSocket,
                       nullptr,
                       {},
                       "a socket that is not connected"},
        HandedOverCase{"DatagramSocket",
                       Handed::datagramSocket,
                       nullptr,
                       {},
                       "a socket, but not a local stream socket"},
        HandedOverCase{"RegularFile", Handed::regularFile, nullptr, {}, "a regular file"},
        HandedOverCase{
            "RegularFileX11Follows", Handed::regularFile, ":1", {kX11}, "a regular file"},
        HandedOverCase{"Fifo", Handed::fifo, nullptr, {}, "a FIFO"},
        HandedOverCase{
            "CharacterDevice", Handed::characterDevice, nullptr, {}, "a character device"},
        HandedOverCase{
            "ClosedDescriptor", Handed::closedDescriptor, nullptr, {}, "no open descriptor"},
        HandedOverCase{"NotANumber", Handed::notANumber, nullptr, {}, "not a descriptor's number"},
        HandedOverCase{"Negative", Handed::negative, nullptr, {}, "not a descriptor's number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's Wayland connection as the program hands it over and watches it.
class WatchedWaylandConnection : public testing_support::ScratchDirectoryTest {
protected:
    std::string path() const { return (directory() / "wayland-test").string(); }
};

// The handed-over descriptor, as the Wayland client library reads it.
int handedOverDescriptor() {
    const char* value = std::getenv("WAYLAND_SOCKET");
    EXPECT_NE(value, nullptr) << "no connection was handed over";
    return value == nullptr ? -1 : std::stoi(value);
}

// The handed-over descriptor, taken as the library takes it: it unsets the
// variable as it connects.
int takeHandedOver() {
    const int fd = handedOverDescriptor();
    ::unsetenv("WAYLAND_SOCKET");
    return fd;
}

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// What the library sends first: wl_display.sync, with the callback's id 2.
void sendSync(int fd) {
    const std::array<std::uint32_t, 3> sync = {1, 12u << 16, 2};
    EXPECT_EQ(::send(fd, sync.data(), sizeof sync, MSG_NOSIGNAL),
              static_cast<ssize_t>(sizeof sync));
}

TEST_F(WatchedWaylandConnection, IsANewConnectionToTheDisplayHandedOverInWaylandSocket) {
    const FakeCompositor compositor(path(), Server::answers);
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);

    const auto watched = toolkit::display::WatchedConnection::handOver(path());

    EXPECT_TRUE(watched.watching());
    const int fd = takeHandedOver();
    ASSERT_GE(fd, 0);
    sendSync(fd);
    std::array<std::uint32_t, 3> done{};
    EXPECT_EQ(::recv(fd, done.data(), sizeof done, MSG_WAITALL), static_cast<ssize_t>(sizeof done));
    EXPECT_EQ(done[0], 2u)
        << "the compositor at the path did not answer on the handed-over connection";
    EXPECT_FALSE(watched.closedByPeer()) << "a connection still open was taken for a closed one";
    ::close(fd);  // as the library does when it disconnects
}

TEST_F(WatchedWaylandConnection, TellsThatTheCompositorClosedIt) {
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);
    toolkit::display::WatchedConnection watched;
    int fd = -1;
    {
        const FakeCompositor compositor(path(), Server::readsThenCloses);
        watched = toolkit::display::WatchedConnection::handOver(path());
        fd = takeHandedOver();
        ASSERT_GE(fd, 0);
        sendSync(fd);
    }  // the compositor has read the request and closed its end

    EXPECT_TRUE(watched.watching());
    EXPECT_TRUE(watched.closedByPeer());
    ::close(fd);
}

TEST_F(WatchedWaylandConnection, ClosesAConnectionNoOneTookAndUnsetsItsVariable) {
    const FakeCompositor compositor(path(), Server::answers);
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);
    int fd = -1;
    {
        const auto watched = toolkit::display::WatchedConnection::handOver(path());
        fd = handedOverDescriptor();
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(isOpen(fd));
    }  // the toolkit went on without Wayland

    EXPECT_EQ(std::getenv("WAYLAND_SOCKET"), nullptr) << "the untaken connection is still named";
    if (isOpen(fd)) {
        ADD_FAILURE() << "the untaken connection keeps the compositor's end open";
        ::close(fd);  // so that the compositor's end can go
    }
}

TEST_F(WatchedWaylandConnection, LeavesATakenConnectionToTheLibrary) {
    const FakeCompositor compositor(path(), Server::answers);
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);
    int fd = -1;
    {
        const auto watched = toolkit::display::WatchedConnection::handOver(path());
        fd = takeHandedOver();
        ASSERT_GE(fd, 0);
    }

    EXPECT_TRUE(isOpen(fd)) << "the library's connection was closed behind its back";
    ::close(fd);
}

TEST_F(WatchedWaylandConnection, IsTheOneHandedOverAlreadyWhereThereIsOne) {
    std::array<int, 2> pair{-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair.data()), 0) << std::strerror(errno);
    const std::string value = std::to_string(pair[0]);
    const ScopedVariable handedOver("WAYLAND_SOCKET", value.c_str());

    const auto watched = toolkit::display::WatchedConnection::handOver(path());

    EXPECT_TRUE(watched.watching());
    EXPECT_STREQ(std::getenv("WAYLAND_SOCKET"), value.c_str())
        << "the connection handed over was replaced";
    EXPECT_FALSE(watched.closedByPeer());
    // The end comes after a byte still to read: the connection counts as
    // closed only once that byte is read.
    EXPECT_EQ(::send(pair[1], "x", 1, MSG_NOSIGNAL), 1);
    ::close(pair[1]);
    EXPECT_FALSE(watched.closedByPeer()) << "a byte still to read was passed over";
    char read = 0;
    EXPECT_EQ(::recv(pair[0], &read, 1, 0), 1);
    EXPECT_TRUE(watched.closedByPeer());
    ::close(pair[0]);
}

TEST_F(WatchedWaylandConnection, WatchesNothingWhereTheDisplayCannotBeReached) {
    const FakeCompositor compositor(path(), Server::absent);
    const ScopedVariable handedOver("WAYLAND_SOCKET", nullptr);

    const auto watched = toolkit::display::WatchedConnection::handOver(path());

    EXPECT_FALSE(watched.watching());
    EXPECT_FALSE(watched.closedByPeer());
    EXPECT_EQ(std::getenv("WAYLAND_SOCKET"), nullptr)
        << "a connection that was never made was handed over";
}

TEST(Watchdog, ExpiresWhileItsScopeOutlastsTheLimit) {
    std::promise<void> expired;
    auto expiry = expired.get_future();
    {
        const toolkit::display::Watchdog watchdog(1ms, [&] { expired.set_value(); });
        ASSERT_EQ(expiry.wait_for(60s), std::future_status::ready) << "the watchdog never expired";
    }
}

TEST(Watchdog, StaysQuietWhenItsScopeEndsFirst) {
    std::atomic<bool> expired = false;
    {
        const toolkit::display::Watchdog watchdog(std::chrono::hours(1), [&] { expired = true; });
    }
    EXPECT_FALSE(expired);
}

TEST(Watchdog, EndsItsThreadAsItsScopeEnds) {
    // A watchdog whose thread slept out its limit would make every start
    // wait for it. The watchdog is left to the thread that ends it, so that
    // one which never ends fails here instead of hanging the test.
    const auto destroyed = std::make_shared<std::promise<void>>();
    auto destruction = destroyed->get_future();
    auto* watchdog = new toolkit::display::Watchdog(std::chrono::hours(1), [] {});
    // Its thread waits by now: a scope that ends before the thread starts
    // would never need to wake it.
    std::this_thread::sleep_for(200ms);
    std::thread([watchdog, destroyed] {
        delete watchdog;
        destroyed->set_value();
    }).detach();
    ASSERT_EQ(destruction.wait_for(30s), std::future_status::ready)
        << "the watchdog's thread waited for its limit after its scope ended";
}

// Where the session stands when its display is lost.
enum class Stand { running, endedWell, saveFailed };

struct EndingCase {
    const char* name;
    Stand stand;
    bool reportSaid;
    int status;
    std::optional<std::string> report;
};

void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }

class NoEvents final : public toolkit::FormEvents {
public:
    void load() override {}
    void buttonClicked(std::string_view) override {}
};

class LostDisplayEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(LostDisplayEnding, LetsAFinishedSaveDecideAndSaysEachReportOnce) {
    NoEvents events;
    toolkit::FormSession session(testing_support::fixtureForm(), events);
    session.raiseLoad();
    switch (GetParam().stand) {
    case Stand::running:
        break;
    case Stand::endedWell:
        session.end();
        break;
    case Stand::saveFailed:
        session.guarded([] {
            throw std::runtime_error("could not write \"VrdelD3D.vdl\": No space left on device");
        });
        break;
    }

    const auto ending = toolkit::display::endingWithoutDisplay(session, GetParam().reportSaid,
                                                               "the window was lost");

    EXPECT_EQ(ending.status, GetParam().status);
    EXPECT_EQ(ending.report, GetParam().report);
}

const std::string kSaveFailure = "could not write \"VrdelD3D.vdl\": No space left on device";

INSTANTIATE_TEST_SUITE_P(
    Moments, LostDisplayEnding,
    ::testing::Values(
        EndingCase{"WhileTheWindowIsUp", Stand::running, false, 1, "the window was lost"},
        EndingCase{"AfterASaveOrCancel", Stand::endedWell, false, 0, std::nullopt},
        EndingCase{"AfterAFailedSaveNotYetReported", Stand::saveFailed, false, 1, kSaveFailure},
        EndingCase{"DuringAFailedSavesReport", Stand::saveFailed, true, 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
