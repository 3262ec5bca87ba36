#include "toolkit/qt/platform.h"

#include "toolkit/display/display_loss.h"
#include "toolkit/display/environment.h"
#include "toolkit/display/watchdog.h"
#include "toolkit/display/wayland_probe.h"
#include "toolkit/display/window_system.h"
#include "toolkit/native_table.h"
#include "toolkit/qt/scale_factors.h"
#include "toolkit/run_form.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace toolkit::qt {
namespace {

using display::WindowSystem;

constexpr std::array<NativePair<std::string_view, WindowSystem>, 2> kPlatforms = {{
    {"wayland", WindowSystem::Wayland},
    {"xcb", WindowSystem::X11},
}};

// The platform the user asked for, and where: Qt's -platform option, or
// QT_QPA_PLATFORM.
struct UserPlatform {
    std::string asked;
    std::string source;
};

struct MessageState {
    std::string program;
    bool started = false;
    std::vector<std::string> held;  // until a display is found
    std::optional<UserPlatform> userPlatform;
    std::optional<std::string> waylandProblem;     // when X11 was chosen for it
    bool waylandFirst = false;                     // Qt tries Wayland first
    bool x11Listed = false;                        // Qt's list names X11 too
    std::string waylandName;                       // as the reports name it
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

[[noreturn]] void failToOpen(const std::string& why) { fail("could not open the window: " + why); }

std::vector<std::string> platformList(std::string_view list) {
    const std::vector<std::string_view> entries = display::listEntries(list);
    return {entries.begin(), entries.end()};
}

bool namesWayland(const std::string& platform) { return platform.starts_with("wayland"); }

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

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The user's platform names nothing Qt has: say what it could be.
std::optional<std::string> unknownPlatform(const UserPlatform& user,
                                           const std::vector<std::string>& available) {
    for (const std::string& entry : platformList(user.asked)) {
        if (contains(available, entry.substr(0, entry.find(':')))) {
            return std::nullopt;
        }
    }
    std::string usable;
    for (const char* supported : {"wayland", "xcb"}) {
        if (available.empty() || contains(available, supported)) {
            usable += (usable.empty() ? "\"" : " or \"") + std::string(supported) + "\"";
        }
    }
    return user.source + " is \"" + user.asked + "\", but this build can use " + usable;
}

// What became of Qt's Wayland connection, where Qt tried Wayland first and
// it answered our probe: Qt 6.4 reports a connection broken in its first
// round trip itself (failIfWaylandBroke), but Qt 6.8 only goes on to its next
// platform, so the watched connection tells. Nothing when Qt lacks its
// Wayland platform, which then never connected.
std::optional<std::string> waylandConnectionEnd(const std::vector<std::string>& available) {
    const MessageState& messages = state();
    if (!messages.waylandFirst || !messages.waylandConnection.watching()) {
        return std::nullopt;
    }
    std::string end = messages.waylandName + " failed";
    if (messages.waylandConnection.closedByPeer()) {
        end = messages.waylandName + " closed the connection";
    } else if (!available.empty() && !contains(available, "wayland")) {
        return std::nullopt;
    }
    if (messages.x11Listed && display::isSet("DISPLAY")) {
        end += std::string(", and the X display \"") + std::getenv("DISPLAY") +
               "\" could not be opened";
    }
    return end;
}

// Qt's own fatal start-up message advises reinstalling; the user needs to
// know which display was missing.
[[noreturn]] void failToStart(const std::string& fatalMessage) {
    const MessageState& messages = state();
    const std::vector<std::string> available = availablePlatforms(fatalMessage);
    if (const auto& user = messages.userPlatform) {
        if (const auto unknown = unknownPlatform(*user, available)) {
            failToOpen(*unknown);
        }
    }
    if (const auto end = waylandConnectionEnd(available)) {
        failToOpen(*end);
    }
    if (const auto& user = messages.userPlatform) {
        failToOpen("no display could be opened with " + user->source + " \"" + user->asked + "\"");
    }
    if (messages.waylandProblem) {
        failToOpen(*messages.waylandProblem + ", and the X display \"" + std::getenv("DISPLAY") +
                   "\" could not be opened");
    }
    failToOpen("no display could be opened (neither Wayland nor X11)");
}

void displayLost(const std::string& report) {
    if (display::DisplayLoss* loss = state().loss) {
        loss->lost(report);
        return;
    }
    fail(report);
}

// Qt's platforms say one of these and then end the program on their own.
constexpr std::string_view kXServerGone = "The X11 connection broke";
constexpr std::string_view kCompositorGone = "The Wayland connection broke";
constexpr std::string_view kConnectionFailed = "The Wayland connection experienced a fatal error";

// The compositor answered our probe, then broke Qt's own connection before
// any window: Qt would end the program with nothing of ours said.
void failIfWaylandBroke(const std::string& message) {
    const std::string& name = state().waylandName;
    if (message.starts_with(kCompositorGone)) {
        failToOpen(name + " closed the connection");
    }
    if (message.starts_with(kConnectionFailed)) {
        const auto reason = message.find(": ", kConnectionFailed.size());
        failToOpen(name + " failed" + (reason == std::string::npos ? "" : message.substr(reason)));
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const std::string message = text.toStdString();
    MessageState& messages = state();
    if (!messages.started) {
        failIfWaylandBroke(message);
        if (type == QtFatalMsg) {
            failToStart(message);
        }
        messages.held.push_back(message);
        return;
    }
    if (message.starts_with(kXServerGone)) {
        displayLost("the window was lost: the X server went away");
    } else if (message.starts_with(kCompositorGone)) {
        displayLost("the window was lost: the Wayland compositor went away");
    } else if (message.starts_with(kConnectionFailed)) {
        displayLost("the window was lost: " + message);
    } else if (type == QtFatalMsg) {
        fail("the window toolkit failed: " + message);
    } else {
        std::cerr << message << std::endl;
    }
}

// Qt's list of platforms to try in order, as QT_QPA_PLATFORM gives it.
void usePlatforms(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ";") + name;
    }
    ::setenv("QT_QPA_PLATFORM", list.c_str(), 1);
    MessageState& messages = state();
    messages.waylandFirst = !names.empty() && namesWayland(names.front());
    messages.x11Listed = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with("xcb");
    });
}

void obeyUsersPlatform(const UserPlatform& user) {
    state().userPlatform = user;
    std::vector<std::string> names = platformList(user.asked);
    if (!names.empty() && namesWayland(names.front())) {
        if (const auto problem = display::sessionWaylandProblem()) {
            names.erase(names.begin());
            if (names.empty()) {
                failToOpen(*problem);
            }
        }
    }
    usePlatforms(names);
}

// Qt's -platform option wins over QT_QPA_PLATFORM, as in Qt; it is taken
// out of Qt's options and obeyed as the variable is.
std::optional<UserPlatform> usersPlatform(std::vector<std::string>& toolkitArguments) {
    std::optional<UserPlatform> user;
    if (display::isSet("QT_QPA_PLATFORM")) {
        user = UserPlatform{std::getenv("QT_QPA_PLATFORM"), "QT_QPA_PLATFORM"};
    }
    for (auto option = toolkitArguments.begin(); option != toolkitArguments.end();) {
        if ((*option == "-platform" || *option == "--platform") &&
            option + 1 != toolkitArguments.end()) {
            user = UserPlatform{*(option + 1), "-platform"};
            option = toolkitArguments.erase(option, option + 2);
        } else {
            ++option;
        }
    }
    return user;
}

void choosePlatform(std::vector<std::string>& toolkitArguments) {
    if (const auto user = usersPlatform(toolkitArguments)) {
        obeyUsersPlatform(*user);
        return;
    }
    const display::WindowSystemChoice choice = display::chooseWindowSystems();
    if (choice.order.empty()) {
        failToOpen(*choice.waylandProblem);
    }
    state().waylandProblem = choice.waylandProblem;
    std::vector<std::string> platforms;
    for (const WindowSystem system : choice.order) {
        platforms.emplace_back(toNative(kPlatforms, system));
    }
    usePlatforms(platforms);
}

}  // namespace

void preparePlatform(std::string_view program, std::vector<std::string>& toolkitArguments) {
    MessageState& messages = state();
    messages.program = program;
    // Name it now: the Wayland client library takes WAYLAND_SOCKET out of the
    // environment once it has the connection.
    messages.waylandName = display::sessionWaylandName();
    qInstallMessageHandler(handleMessage);
    if (const auto refused = badScaleFactor([](const char* name) { return std::getenv(name); })) {
        failToOpen(*refused);
    }
    choosePlatform(toolkitArguments);
}

void startApplication(const std::function<void()>& makeApplication) {
    MessageState& messages = state();
    std::optional<display::Watchdog> connecting;
    if (messages.waylandFirst) {
        messages.waylandConnection =
            display::WatchedConnection::handOver(display::waylandSocketPath());
        connecting.emplace(display::kWaylandAnswerLimit, [] {
            failToOpen(
                display::unansweredReport(state().waylandName, display::kWaylandAnswerLimit));
        });
    }
    makeApplication();
    connecting.reset();
    // A compositor that closed Qt's Wayland connection while Qt started is
    // reported now, as the close it is: Qt may notice it only later, in its
    // own thread, as a lost window.
    if (QGuiApplication::platformName().startsWith("wayland") &&
        messages.waylandConnection.closedByPeer()) {
        failToOpen(messages.waylandName + " closed the connection");
    }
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
