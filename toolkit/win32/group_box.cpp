#include "toolkit/win32/group_box.h"

#include <uxtheme.h>

namespace toolkit::win32 {
namespace {

// The system's clipping (WS_CLIPSIBLINGS) runs the other way, off the
// siblings before a window, so a box before its controls clips itself.
void clipOff(HDC dc, const std::vector<RECT>& places) {
    for (const RECT& place : places) {
        ::ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
    }
}

// The box's own drawing (border and caption) into a device context, kept off
// the later places.
LRESULT printClipped(HWND box, HDC dc, LPARAM flags, WNDPROC buttonProc, const LaterPlaces& later) {
    const int saved = ::SaveDC(dc);
    clipOff(dc, later());
    const LRESULT result =
        ::CallWindowProcW(buttonProc, box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    ::RestoreDC(dc, saved);
    return result;
}

LRESULT eraseClipped(HWND box, HDC dc, const LaterPlaces& later) {
    const int saved = ::SaveDC(dc);
    clipOff(dc, later());
    RECT client;
    ::GetClientRect(box, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::RestoreDC(dc, saved);
    return 1;
}

}  // namespace

void drawClassic(HWND box) {
    // The theme is a single space, which Microsoft documents as matching no
    // style. Where the system has no styles the frame is drawn so already,
    // whatever this says.
    static_cast<void>(::SetWindowTheme(box, L" ", L" "));
}

LRESULT groupBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC buttonProc,
                        const LaterPlaces& later) {
    switch (message) {
    case WM_ERASEBKGND:
        return eraseClipped(box, reinterpret_cast<HDC>(wParam), later);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(box, &paint);
        printClipped(box, dc, PRF_CLIENT, buttonProc, later);
        ::EndPaint(box, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        return printClipped(box, reinterpret_cast<HDC>(wParam), lParam, buttonProc, later);
    default:
        return ::CallWindowProcW(buttonProc, box, message, wParam, lParam);
    }
}

}  // namespace toolkit::win32
