#include "toolkit/win32/group_box.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "toolkit/win32/fail_with.h"

namespace toolkit::win32 {
namespace {

LRESULT CALLBACK groupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, &groupBoxProc, id);
    } else if (message == WM_ERASEBKGND) {
        RECT client;
        ::GetClientRect(box, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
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

void stackGroupBoxes(const FormDescription& form, const NativeControls<HWND>& controls) {
    // Each box is sent to the bottom, the last described first.
    for (std::size_t row = form.controls.size(); row-- > 0;) {
        if (form.controls[row].kind == ControlKind::Frame) {
            ::SetWindowPos(controls.at(row), HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

}  // namespace toolkit::win32
