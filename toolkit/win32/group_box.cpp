#include "toolkit/win32/group_box.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <new>
#include <string>

#include "toolkit/win32/grouping_accessible.h"
#include "toolkit/win32/fail_with.h"
#include "toolkit/win32/oleacc.h"

namespace toolkit::win32 {
namespace {

// The system's object for the box's client, with the grouping role; zero
// where the system cannot make one, which leaves the question to it.
LRESULT groupingObject(HWND box, WPARAM flags) {
    const OleaccFunctions& oleacc = oleaccFunctions();
    IAccessible* standard = nullptr;
    if (!oleacc.createStdAccessibleObject || !oleacc.lresultFromObject ||
        FAILED(oleacc.createStdAccessibleObject(box, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* grouping = new (std::nothrow) GroupingAccessible(standard);
    if (!grouping) {
        standard->Release();
        return 0;
    }
    const LRESULT result = oleacc.lresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(grouping));
    grouping->Release();
    return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

LRESULT CALLBACK groupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(box, &groupBoxProc, id);
        break;
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(box, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_GETOBJECT:
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
            if (const LRESULT object = groupingObject(box, wParam)) {
                return object;
            }
        }
        break;
    default:
        break;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void followGroupBox(HWND box, std::string_view name) {
    // The classic etched frame under any visual style, as designed: a style
    // list naming none (wine takes an empty one for no list at all). Where
    // the system has no styles it is drawn so already, whatever this says.
    static_cast<void>(::SetWindowTheme(box, L" ", L" "));
    if (!::SetWindowSubclass(box, &groupBoxProc, 0, 0)) {
        failWith(::GetLastError(), "could not follow the frame " + std::string(name));
    }
}

void stackGroupBoxes(const FormDescription& form, const NativeControls<HWND>& controls) {
    // Each one sent to the bottom, the last described first.
    for (std::size_t row = form.controls.size(); row-- > 0;) {
        if (form.controls[row].kind == ControlKind::Frame) {
            ::SetWindowPos(controls.at(row), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

}  // namespace toolkit::win32
