#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::display {
class DisplayLoss;
struct PlatformNames;
struct DisplayMessagePattern;
}  // namespace toolkit::display

namespace toolkit::qt {

// Qt's names for its platforms, and where the user picks one.
const display::PlatformNames& platformNames();

// What Qt's platforms say of their display as they end the program on their
// own, which is reported as ours.
std::span<const display::DisplayMessagePattern> displayMessages();

// Before the QApplication is made: refuses scale factors Qt would take and
// then never show a window, picks the window system and takes over Qt's
// messages, so that a failure to reach any display, or the display going
// away later, ends the program with one "PROGRAM: error: ..." line and
// status 1.
//
// The window system is display::chooseWindowSystems's choice, unless the
// user named a platform (Qt's -platform option, which is taken out of the
// toolkit's arguments, or else QT_QPA_PLATFORM): that is obeyed, and if it
// names Wayland first and that does not answer, the rest of its list is
// tried, as Qt would.
void preparePlatform(std::string_view program, std::vector<std::string>& toolkitArguments);

// Makes the QApplication, which connects to the display. Qt waits for a
// Wayland compositor's answers with no limit: where Wayland comes first, a
// compositor that answered the probe and then stalls, breaks or closes Qt's
// own connection ends the program with our report within the probe's limit.
// That connection is made here and handed over to Qt in WAYLAND_SOCKET, and
// watched until Qt has started, so that the report can say the compositor
// closed it even where Qt itself is silent about it. Then the messages Qt
// gave while it looked for a display go to stderr.
void startApplication(const std::function<void()>& makeApplication);

// Hands the display's going away to this loss from then on.
void watchDisplayLoss(display::DisplayLoss& loss);

}  // namespace toolkit::qt
