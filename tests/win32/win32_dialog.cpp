#include "win32/win32_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "toolkit/placement.h"

namespace testing_support {

void clickOn(const toolkit::win32::FormWindow& window, const toolkit::FormDescription& form,
             std::string_view name) {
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

Win32Dialog::Win32Dialog() {
    ::SetWindowSubclass(window_.handle(), &Win32Dialog::noteKeyboardMenu, 0,
                        reinterpret_cast<DWORD_PTR>(this));
    for (const toolkit::ControlDescription& control : form_.session().form().controls) {
        ::SetWindowSubclass(window_.control(control.name), &Win32Dialog::noteKeyboardMenu, 0,
                            reinterpret_cast<DWORD_PTR>(this));
    }
}

LRESULT CALLBACK Win32Dialog::noteKeyboardMenu(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR id, DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, &Win32Dialog::noteKeyboardMenu, id);
    }
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
        reinterpret_cast<Win32Dialog*>(self)->keyboardMenusAsked_.push_back(
            static_cast<wchar_t>(lParam));
        return 0;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

int Win32Dialog::windowMenusAsked() const {
    return static_cast<int>(
        std::count(keyboardMenusAsked_.begin(), keyboardMenusAsked_.end(), L' '));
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

Keystroke keystrokeOf(UINT virtualKey, toolkit::Modifiers held) {
    using toolkit::Modifiers;
    const std::pair<int, Modifiers> modifierKeys[] = {{VK_SHIFT, Modifiers::Shift},
                                                      {VK_CONTROL, Modifiers::Ctrl},
                                                      {VK_MENU, Modifiers::Alt},
                                                      {VK_LWIN, Modifiers::Meta}};
    Keystroke keystroke{virtualKey, {}};
    for (const auto& [key, modifier] : modifierKeys) {
        if (toolkit::anyHeld(held, modifier)) {
            keystroke.held.push_back(key);
        }
    }
    return keystroke;
}

void Win32Dialog::key(UINT virtualKey, toolkit::Modifiers held) {
    press(keystrokeOf(virtualKey, held));
}

void Win32Dialog::press(const Keystroke& keystroke) {
    down(keystroke);
    up(keystroke);
}

void Win32Dialog::down(const Keystroke& keystroke, bool repeat) {
    // Windows marks a repeat as a press of a key that was down already.
    constexpr LPARAM kWasDown = LPARAM{1} << 30;
    deliver(keystroke, {WM_KEYDOWN, WM_SYSKEYDOWN}, 1 | (repeat ? kWasDown : 0));
}

void Win32Dialog::up(const Keystroke& keystroke) {
    deliver(keystroke, {WM_KEYUP, WM_SYSKEYUP}, static_cast<LPARAM>(0xC0000001));
}

void Win32Dialog::deliver(const Keystroke& keystroke, std::pair<UINT, UINT> messages,
                          LPARAM flags) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    for (const int key : keystroke.held) {
        keys[key] = 0x80;
    }
    ::SetKeyboardState(keys);
    const bool alt = keys[VK_MENU] & 0x80;
    constexpr LPARAM kExtended = LPARAM{1} << 24;
    constexpr LPARAM kAltHeld = LPARAM{1} << 29;
    flags |= (keystroke.extended ? kExtended : 0) | (alt ? kAltHeld : 0);
    deliver({::GetFocus(), alt ? messages.second : messages.first, keystroke.virtualKey, flags});
    for (const int key : keystroke.held) {
        keys[key] = 0;
    }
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
