#include "toolkit/qt/platform.h"

#include "toolkit/run_form.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace toolkit::qt {
namespace {

struct MessageState {
    std::string program;
    bool started = false;
    std::vector<std::string> held;  // until a display is found
};

MessageState& state() {
    static MessageState messages;
    return messages;
}

[[noreturn]] void fail(const std::string& report) { exitWithReport(state().program, report); }

// Qt 6.4's Wayland plugin says one of these and then exits on its own.
constexpr std::string_view kCompositorGone = "The Wayland connection broke";
constexpr std::string_view kConnectionFailed = "The Wayland connection experienced a fatal error";

void handleMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const std::string message = text.toStdString();
    MessageState& messages = state();
    if (!messages.started) {
        // Qt's fatal start-up message advises reinstalling; the user needs to
        // know that no display was there.
        if (type == QtFatalMsg) {
            fail("could not open the window: no display could be opened (neither Wayland nor X11)");
        }
        messages.held.push_back(message);
        return;
    }
    if (message.starts_with(kCompositorGone)) {
        fail("the window was lost: the Wayland compositor went away");
    }
    if (message.starts_with(kConnectionFailed)) {
        fail("the window was lost: " + message);
    }
    if (type == QtFatalMsg) {
        fail("the window toolkit failed: " + message);
    }
    std::cerr << message << std::endl;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

void preparePlatform(std::string_view program) {
    state().program = program;
    qInstallMessageHandler(handleMessage);
    if (!isSet("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", isSet("WAYLAND_DISPLAY") ? "wayland;xcb" : "xcb;wayland", 1);
    }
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

}  // namespace toolkit::qt
