// Prints where a user clicks each control of the Win32 window, in client
// pixels at the window's real density, one "name x y" line each: the middle
// of an option's or check box's indicator, the middle of a push button.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include <windows.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/form_window.h"

int wmain() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    testing_support::NoHandlers handlers;
    toolkit::FormSession session(dialog::form1Layout(), handlers);
    toolkit::win32::FormWindow window(session);
    const int indicator = toolkit::win32::systemMetricForDpi(SM_CXMENUCHECK, window.dpi());
    for (const toolkit::ControlDescription& control : session.form().controls) {
        if (control.kind == toolkit::ControlKind::Frame) {
            continue;
        }
        const RECT place = window.placement(control.name);
        const bool pushButton = control.kind == toolkit::ControlKind::PushButton;
        const long x = pushButton ? (place.left + place.right) / 2 : place.left + indicator / 2;
        std::printf("%s %ld %ld\n", std::string(control.name).c_str(), x, (place.top + place.bottom) / 2);
    }
    return 0;
}
