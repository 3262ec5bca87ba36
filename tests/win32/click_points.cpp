// Prints where a user clicks each control of the Win32 window, in client
// pixels at the window's real density, one "name x y" line each.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include <windows.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/placement.h"
#include "toolkit/win32/form_window.h"

int wmain() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    testing_support::NoHandlers handlers;
    toolkit::FormSession session(dialog::form1Layout(), handlers);
    const toolkit::win32::FormWindow window(session);
    for (const toolkit::ControlDescription& control : session.form().controls) {
        const toolkit::PixelPoint point =
            toolkit::clickPoint(session.form(), control, static_cast<int>(window.dpi()));
        std::printf("%s %d %d\n", std::string(control.name).c_str(), point.x, point.y);
    }
    return 0;
}
