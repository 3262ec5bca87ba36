#include "toolkit/win32/group_box.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "toolkit/win32/fail_with.h"

namespace toolkit::win32 {
namespace {

// Keeps the box's drawing off every sibling after it in z-order: its own
// controls, and any frame described later, which shows in front of it. The
// system's clipping (WS_CLIPSIBLINGS) runs the other way, off the siblings
// before a window, so a box before its controls must clip itself.
void clipLaterSiblings(HWND box, HDC dc) {
    for (HWND next = ::GetWindow(box, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT)) {
        if (::IsWindowVisible(next)) {
            RECT place;
            ::GetWindowRect(next, &place);
            ::MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
            ::ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
        }
    }
}

// The box's own drawing (border and caption) into a device context, kept off
// the later siblings.
LRESULT printClipped(HWND box, HDC dc, LPARAM flags) {
    const int saved = ::SaveDC(dc);
    clipLaterSiblings(box, dc);
    const LRESULT result =
        ::DefSubclassProc(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    ::RestoreDC(dc, saved);
    return result;
}

LRESULT CALLBACK groupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
    switch (message) {
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(box, &groupBoxProc, id);
        break;
    case WM_ERASEBKGND: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const int saved = ::SaveDC(dc);
        clipLaterSiblings(box, dc);
        RECT client;
        ::GetClientRect(box, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        ::RestoreDC(dc, saved);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(box, &paint);
        printClipped(box, dc, PRF_CLIENT);
        ::EndPaint(box, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        return printClipped(box, reinterpret_cast<HDC>(wParam), lParam);
    default:
        break;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void followGroupBox(HWND box, std::string_view name) {
    // Draw the classic etched frame under any visual style, as designed: the
    // theme is a single space, which Microsoft documents as matching no style. Where the system
    // has no styles it is drawn so already, whatever this says.
    static_cast<void>(::SetWindowTheme(box, L" ", L" "));
    checked(::SetWindowSubclass(box, &groupBoxProc, 0, 0), "could not follow the frame ", name);
}

}  // namespace toolkit::win32
