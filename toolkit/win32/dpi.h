#pragma once

#include <windows.h>

namespace toolkit::win32 {

// Two of Windows' values that its headers hide from the 32-bit program,
// which is built for Windows XP: the density that window sizes are given at
// (USER_DEFAULT_SCREEN_DPI, named in Windows Vista's headers), and the
// message of a new density (WM_DPICHANGED, sent from Windows 8.1 on).
inline constexpr UINT kDefaultDpi = 96;
inline constexpr UINT kDpiChanged = 0x02E0;

// The per-monitor density functions of Windows 10 1607 and later, found at
// run time so that the program still starts on Windows 7 and 8. A null entry
// is one the system lacks; the calls below then fall back to the one system
// density those versions have. Tests pass a table of their own.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND window);
    BOOL(WINAPI* adjustWindowRectExForDpi)
    (RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);
    int(WINAPI* getSystemMetricsForDpi)(int index, UINT dpi);
};

// The system density: the one Windows 7 and 8 draw every screen at, and on
// later versions the best guess before a window is on any screen.
UINT systemDpi();

// The system's own functions, looked up in user32 once.
const DpiFunctions& systemDpiFunctions();

// The density the window is shown at.
UINT dpiForWindow(HWND window, const DpiFunctions& functions = systemDpiFunctions());

// The window rectangle for a client rectangle, the frame drawn at dpi.
BOOL adjustWindowRectExForDpi(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi,
                              const DpiFunctions& functions = systemDpiFunctions());

// The size of the desktop's text in points: the system's message font
// (SPI_GETNONCLIENTMETRICS, which Windows' "Make text bigger" enlarges), at
// dpi where the system tells it at a density (Windows 10 1607 and later),
// else at the system's. Zero if the system gives none.
double messageFontPoints(UINT dpi);

// A system metric (GetSystemMetrics' index) at dpi.
int systemMetricForDpi(int index, UINT dpi, const DpiFunctions& functions = systemDpiFunctions());

}  // namespace toolkit::win32
