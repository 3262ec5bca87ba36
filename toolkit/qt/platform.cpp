#include "toolkit/qt/platform.h"

#include "toolkit/display/display_loss.h"
#include "toolkit/display/window_system.h"
#include "toolkit/native_table.h"
#include "toolkit/qt/scale_factors.h"
#include "toolkit/run_form.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace toolkit::qt {
namespace {

using display::WindowSystem;

constexpr std::array<NativePair<std::string_view, WindowSystem>, 2> kPlatforms = {{
    {"wayland", WindowSystem::Wayland},
    {"xcb", WindowSystem::X11},
}};

struct MessageState {
    std::string program;
    bool started = false;
    std::vector<std::string> held;  // until a display is found
    std::optional<std::string> userPlatform;
    std::optional<std::string> waylandProblem;  // when X11 was chosen for it
    display::DisplayLoss* loss = nullptr;
};

MessageState& state() {
    static MessageState messages;
    return messages;
}

[[noreturn]] void fail(const std::string& report) { exitWithReport(state().program, report); }

[[noreturn]] void failToOpen(const std::string& why) { fail("could not open the window: " + why); }

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::vector<std::string> platformList(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
        if (!entry.empty()) {
            names.emplace_back(entry);
        }
    }
    return names;
}

bool namesWayland(const std::string& platform) { return platform.starts_with("wayland"); }

// Qt's fatal start-up message lists the platforms it has: "Available
// platform plugins are: a, b, c."
std::vector<std::string> availablePlatforms(const std::string& fatalMessage) {
    constexpr std::string_view kListed = "Available platform plugins are: ";
    const auto start = fatalMessage.find(kListed);
    std::vector<std::string> names;
    if (start == std::string::npos) {
        return names;
    }
    std::string_view list = std::string_view(fatalMessage).substr(start + kListed.size());
    list = list.substr(0, list.find_first_of(".\n"));
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(", "));
        list.remove_prefix(std::min(list.size(), entry.size() + 2));
        names.emplace_back(entry);
    }
    return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The user's QT_QPA_PLATFORM names nothing Qt has: say what it could be.
std::optional<std::string> unknownPlatform(const std::string& asked, const std::vector<std::string>& available) {
    for (const std::string& entry : platformList(asked)) {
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
    return "QT_QPA_PLATFORM is \"" + asked + "\", but this build can use " + usable;
}

// Qt's own fatal start-up message advises reinstalling; the user needs to
// know which display was missing.
[[noreturn]] void failToStart(const std::string& fatalMessage) {
    const MessageState& messages = state();
    if (messages.userPlatform) {
        if (const auto unknown = unknownPlatform(*messages.userPlatform, availablePlatforms(fatalMessage))) {
            failToOpen(*unknown);
        }
        failToOpen("no display could be opened with QT_QPA_PLATFORM \"" + *messages.userPlatform + "\"");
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

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const std::string message = text.toStdString();
    MessageState& messages = state();
    if (!messages.started) {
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
}

void obeyUsersPlatform(const std::string& asked) {
    state().userPlatform = asked;
    std::vector<std::string> names = platformList(asked);
    if (names.empty() || !namesWayland(names.front())) {
        return;
    }
    if (const auto problem = display::sessionWaylandProblem()) {
        names.erase(names.begin());
        if (names.empty()) {
            failToOpen(*problem);
        }
        usePlatforms(names);
    }
}

void choosePlatform() {
    if (isSet("QT_QPA_PLATFORM")) {
        obeyUsersPlatform(std::getenv("QT_QPA_PLATFORM"));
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

void preparePlatform(std::string_view program) {
    state().program = program;
    qInstallMessageHandler(handleMessage);
    if (const auto refused = badScaleFactor([](const char* name) { return std::getenv(name); })) {
        failToOpen(*refused);
    }
    choosePlatform();
}

void platformStarted() {
    MessageState& messages = state();
    messages.started = true;
    for (const std::string& message : messages.held) {
        std::cerr << message << '\n';
    }
    messages.held.clear();
    std::cerr.flush();
}

void watchDisplayLoss(display::DisplayLoss& loss) { state().loss = &loss; }

}  // namespace toolkit::qt
