#include "win32/win32_dialog.h"

namespace testing_support {

void clickOn(HWND control) {
    RECT client;
    ::GetClientRect(control, &client);
    const bool pushButton = (::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
    const LPARAM point = pushButton ? MAKELPARAM(client.right / 2, client.bottom / 2) : MAKELPARAM(6, client.bottom / 2);
    ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageW(control, WM_LBUTTONUP, 0, point);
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
    clickOn(control(name));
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
