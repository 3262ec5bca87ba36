#include "win32/win32_dialog.h"

#include "toolkit/placement.h"

namespace testing_support {

void clickOn(const toolkit::win32::FormWindow& window, const toolkit::FormDescription& form, std::string_view name) {
    const toolkit::ControlDescription& control = toolkit::controlNamed(form, name);
    const int dpi = static_cast<int>(window.dpi());
    const toolkit::PixelPoint point = toolkit::clickPoint(form, control, dpi);
    const toolkit::PixelRect place = toolkit::rectInForm(form, control, dpi);
    const LPARAM inControl = MAKELPARAM(point.x - place.left, point.y - place.top);
    ::SendMessageW(window.control(name), WM_LBUTTONDOWN, MK_LBUTTON, inControl);
    ::SendMessageW(window.control(name), WM_LBUTTONUP, 0, inControl);
}

void pumpMessages(toolkit::win32::FormWindow& window) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!window.handleDialogKeys(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

void Win32Dialog::start() {
    form_.session().raiseLoad();
    if (!form_.session().ended()) {
        window_.show();
    }
    pumpMessages(window_);
}

void Win32Dialog::click(std::string_view name) {
    clickOn(window_, form_.session().form(), name);
    pumpMessages(window_);
}

void Win32Dialog::key(UINT virtualKey, bool shift) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    deliver({::GetFocus(), WM_KEYDOWN, virtualKey, 1});
    deliver({::GetFocus(), WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001)});
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    pumpMessages(window_);
}

void Win32Dialog::deliver(MSG message) {
    if (!window_.handleDialogKeys(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32Dialog::focus(std::string_view name) {
    ::SetFocus(control(name));
    pumpMessages(window_);
}

std::string Win32Dialog::focused() {
    const HWND focus = ::GetFocus();
    for (const auto& control : form_.session().form().controls) {
        if (control.kind != toolkit::ControlKind::Frame && window_.control(control.name) == focus) {
            return std::string(control.name);
        }
    }
    return "(none)";
}

}  // namespace testing_support
