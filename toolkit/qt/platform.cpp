#include "toolkit/qt/platform.h"

#include "toolkit/display/display_loss.h"
#include "toolkit/display/environment.h"
#include "toolkit/display/limits.h"
#include "toolkit/display/opening.h"
#include "toolkit/display/watchdog.h"
#include "toolkit/display/wayland_probe.h"
#include "toolkit/display/window_system.h"
#include "toolkit/qt/scale_factors.h"
#include "toolkit/run_form.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>

namespace toolkit::qt {
namespace {

using display::PlatformNames;

constexpr std::string_view kPlatformOptions[] = {"-platform", "--platform"};

// Qt's names for its platforms, and where the user picks them.
constexpr PlatformNames kQtPlatforms = {"wayland", "xcb", ";", "QT_QPA_PLATFORM", kPlatformOptions};

struct MessageState {
    std::string program;
    bool started = false;
    std::vector<std::string> held;  // until a display is found
    display::PlatformPlan plan;
    display::WatchedConnection waylandConnection;  // Qt's, while Qt starts
    display::DisplayLoss* loss = nullptr;
};

MessageState& state() {
    static MessageState messages;
    return messages;
}

[[noreturn]] void fail(const std::string& report) {
    // Only one report is given: the watchdog's thread and Qt's may both find
    // the display broken at once. The first to come ends the process; the
    // other waits here for that.
    static std::mutex reporting;
    reporting.lock();
    exitWithReport(state().program, report);
}

// Qt's fatal start-up message lists the platforms it has: "Available
// platform plugins are: a, b, c."
std::vector<std::string> availablePlatforms(const std::string& fatalMessage) {
    constexpr std::string_view kListed = "Available platform plugins are: ";
    const auto start = fatalMessage.find(kListed);
    if (start == std::string::npos) {
        return {};
    }
    std::string_view list = std::string_view(fatalMessage).substr(start + kListed.size());
    list = list.substr(0, list.find_first_of(".\n"));
    const std::vector<std::string_view> entries = display::listEntries(list, ", ");
    return {entries.begin(), entries.end()};
}

// What became of Qt's Wayland connection, where Qt tried Wayland first: Qt
// 6.4 reports a connection broken in its first round trip itself
// (failIfWaylandBroke), but Qt 6.8 only goes on to its next platform, so the
// watched connection tells.
display::WaylandEnd waylandConnectionEnd() {
    const display::WatchedConnection& connection = state().waylandConnection;
    if (!connection.watching()) {
        return display::WaylandEnd::unknown;
    }
    return connection.closedByPeer() ? display::WaylandEnd::closed : display::WaylandEnd::failed;
}

// Qt's own fatal start-up message advises reinstalling; the user needs to
// know which display was missing.
[[noreturn]] void failToStart(const std::string& fatalMessage) {
    if (display::memoryExhausted()) {
        fail(display::cannotOpen("the window toolkit ran out of memory"));
    }
    fail(display::noWindowReport(state().plan, kQtPlatforms, availablePlatforms(fatalMessage),
                                 waylandConnectionEnd()));
}

void displayLost(const std::string& report) {
    if (display::DisplayLoss* loss = state().loss) {
        loss->lost(report);
        return;
    }
    fail(report);
}

using display::DisplayMessage;

// What Qt's platforms say of their display before they end the program on
// their own.
constexpr display::DisplayMessagePattern kDisplayMessages[] = {
    {"The X11 connection broke: Out of memory", DisplayMessage::outOfMemory},
    {"The X11 connection broke", DisplayMessage::xServerGone},
    {"The Wayland connection broke", DisplayMessage::compositorGone},
    {"The Wayland connection experienced a fatal error", DisplayMessage::waylandFailed},
    {"QThread::start: Thread creation error", DisplayMessage::threadNotStarted},
};

// Qt's message about its display, reported as ours; false when it is none.
bool reportDisplayMessage(const std::string& message) {
    const auto meaning = display::displayMessageMeaning(kDisplayMessages, message);
    if (!meaning) {
        return false;
    }
    const MessageState& messages = state();
    const auto report = display::displayMessageReport(*meaning, message, messages.started,
                                                      messages.plan.waylandName);
    if (!report) {
        return false;
    }
    if (messages.started) {
        displayLost(*report);
    } else {
        // The compositor answered our probe, then broke Qt's own connection
        // before any window: Qt would end the program with nothing of ours
        // said.
        fail(*report);
    }
    return true;
}

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const std::string message = text.toStdString();
    MessageState& messages = state();
    if (reportDisplayMessage(message)) {
        return;
    }
    if (!messages.started) {
        if (type == QtFatalMsg) {
            failToStart(message);
        }
        messages.held.push_back(message);
    } else if (type == QtFatalMsg) {
        fail("the window toolkit failed: " + message);
    } else {
        std::cerr << message << std::endl;
    }
}

// Memory kept back for the report, which itself needs some.
void*& reserve() {
    static void* kept = nullptr;
    return kept;
}

// Qt lets a failed allocation end the program through std::terminate, from
// whichever thread it happened in: that is reported as what it is.
[[noreturn]] void terminateOnFailure() {
    std::free(std::exchange(reserve(), nullptr));
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            const std::string report = "the window toolkit ran out of memory";
            fail(state().started ? report : display::cannotOpen(report));
        } catch (...) {
        }
    }
    std::abort();
}

// Qt waits for either display's answers with no limit: it makes its
// connection under a watchdog. Without room for the watchdog's thread,
// nothing could bound the wait.
void startWatched(const std::function<void()>& makeApplication) {
    std::optional<display::Watchdog> connecting;
    try {
        connecting.emplace(display::kAnswerLimit, [] {
            fail(display::unansweredStartReport(state().plan, kQtPlatforms));
        });
    } catch (const std::system_error& error) {
        fail(display::cannotOpen(std::string("a thread could not be started: ") + error.what()));
    }
    try {
        makeApplication();
    } catch (const std::bad_alloc&) {
        fail(display::cannotOpen("the window toolkit ran out of memory"));
    }
}

// The screen the window goes on may scale it past any use, by factors
// that each pass their own bound.
void refuseDensity() {
    QScreen* const primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return;
    }
    Screen screen;
    screen.name = primary->name().toStdString();
    screen.index = static_cast<std::size_t>(
        std::max<qsizetype>(QGuiApplication::screens().indexOf(primary), 0));
    screen.devicePixelRatio = primary->devicePixelRatio();
    screen.logicalDpi = primary->logicalDotsPerInch();
    screen.x11 = QGuiApplication::platformName() == QStringLiteral("xcb");
    if (const auto refused =
            badDensity([](const char* name) { return std::getenv(name); }, screen)) {
        fail(display::cannotOpen(*refused));
    }
}

// Qt's X11 platform takes its display from its -display option before
// DISPLAY.
std::optional<std::string> xDisplayOption(const std::vector<std::string>& toolkitArguments) {
    std::optional<std::string> named;
    for (auto option = toolkitArguments.begin(); option != toolkitArguments.end(); ++option) {
        if ((*option == "-display" || *option == "--display") &&
            option + 1 != toolkitArguments.end()) {
            named = *(option + 1);
        }
    }
    return named;
}

}  // namespace

const display::PlatformNames& platformNames() { return kQtPlatforms; }

std::span<const display::DisplayMessagePattern> displayMessages() { return kDisplayMessages; }

void preparePlatform(std::string_view program, std::vector<std::string>& toolkitArguments) {
    MessageState& messages = state();
    messages.program = program;
    qInstallMessageHandler(handleMessage);
    reserve() = std::malloc(std::size_t{1} << 20);
    std::set_terminate(terminateOnFailure);
    if (const auto tooFew = display::descriptorLimitProblem()) {
        fail(display::cannotOpen(*tooFew));
    }
    if (const auto refused = badScaleFactor([](const char* name) { return std::getenv(name); })) {
        fail(display::cannotOpen(*refused));
    }
    const auto user = display::takeUsersPlatform(kQtPlatforms, toolkitArguments);
    messages.plan = display::planPlatforms(kQtPlatforms, user);
    if (const auto named = xDisplayOption(toolkitArguments)) {
        messages.plan.x11Display = named;
    }
    if (messages.plan.refusal) {
        fail(*messages.plan.refusal);
    }
    std::string list;
    for (const std::string& name : messages.plan.platforms) {
        list += (list.empty() ? "" : ";") + name;
    }
    ::setenv("QT_QPA_PLATFORM", list.c_str(), 1);
}

void startApplication(const std::function<void()>& makeApplication) {
    MessageState& messages = state();
    const bool waylandFirst = messages.plan.waylandFirst(kQtPlatforms);
    if (waylandFirst) {
        messages.waylandConnection =
            display::WatchedConnection::handOver(display::waylandSocketPath());
    }
    startWatched(makeApplication);
    // A compositor that closed Qt's Wayland connection while Qt started is
    // reported now, as the close it is: Qt may notice it only later, in its
    // own thread, as a lost window.
    const bool onWayland = QGuiApplication::platformName().startsWith("wayland");
    if (onWayland && messages.waylandConnection.closedByPeer()) {
        fail(display::cannotOpen(messages.plan.waylandName + " closed the connection"));
    }
    // Qt 6.4 goes on from a first round trip that failed, and tells of the
    // failure only from its event loop: on a busy machine, after the start,
    // as a lost window. One pass of the loop here, while the start is still
    // ours, reports it as the window that could not be opened.
    if (onWayland) {
        QCoreApplication::processEvents();
    }
    refuseDensity();
    // Qt holds its own connection now, or has gone on without Wayland: ours
    // must not keep the compositor's end open.
    messages.waylandConnection = {};
    messages.started = true;
    for (const std::string& message : messages.held) {
        std::cerr << message << '\n';
    }
    messages.held.clear();
    std::cerr.flush();
}

void watchDisplayLoss(display::DisplayLoss& loss) { state().loss = &loss; }

}  // namespace toolkit::qt
