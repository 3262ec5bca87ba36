#pragma once

#include <string_view>

namespace toolkit::display {
class DisplayLoss;
}  // namespace toolkit::display

namespace toolkit::qt {

// Before the QApplication is made: refuses scale factors Qt would take and
// then never show a window, picks the window system and takes over Qt's
// messages, so that a failure to reach any display, or the display going
// away later, ends the program with one "PROGRAM: error: ..." line and
// status 1.
//
// The window system is display::chooseWindowSystems's choice, unless the
// user set QT_QPA_PLATFORM: that is obeyed, and if it names Wayland first
// and that does not answer, the rest of its list is tried, as Qt would.
void preparePlatform(std::string_view program);

// Once the QApplication is made: the messages Qt gave while it looked for a
// display, held back until it found one, go to stderr.
void platformStarted();

// From then on, the display going away is handed to this.
void watchDisplayLoss(display::DisplayLoss& loss);

}  // namespace toolkit::qt
