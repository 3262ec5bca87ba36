#pragma once

#include <string_view>

namespace toolkit::qt {

// Before the QApplication is made: picks the window system (Wayland where
// the session names a Wayland display, X11 otherwise, each falling back to
// the other; a QT_QPA_PLATFORM the user set always wins) and takes over Qt's
// messages, so that a failure to reach any display, or the compositor going
// away later, ends the program with one "PROGRAM: error: ..." line and
// status 1.
void preparePlatform(std::string_view program);

// Once the QApplication is made: the messages Qt gave while it looked for a
// display, held back until it found one, go to stderr.
void platformStarted();

}  // namespace toolkit::qt
