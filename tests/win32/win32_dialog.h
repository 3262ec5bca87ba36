#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "dialog/form1.h"
#include "toolkit/keys.h"
#include "toolkit/win32/form_window.h"

namespace testing_support {

// A key as a keyboard makes it: the virtual key, the keys held with it (as
// virtual keys), and whether it is one of the extended keys, as the number
// pad's Enter is.
struct Keystroke {
    UINT virtualKey;
    std::vector<int> held;
    bool extended = false;
};

// The keystroke of a key with these modifiers held, Meta as the left
// Windows key.
Keystroke keystrokeOf(UINT virtualKey, toolkit::Modifiers held);

// Form1 in a real Win32 window, started as the program starts it and driven
// with the messages a user's mouse and keyboard produce. A menu asked for
// from the keyboard, which would wait for the user in a loop of its own, is
// noted instead of opened.
class Win32Dialog {
public:
    Win32Dialog();

    // Raises the load event, then shows the window unless loading ended it.
    void start();

    // A left click where a user aims: beside an indicator's caption start,
    // or a push button's middle.
    void click(std::string_view name);
    // A key pressed and released on the focused control with the modifiers
    // held, through the window's dialog keys as its message loop passes
    // them; with Alt, as the system key Windows makes it.
    void key(UINT virtualKey, toolkit::Modifiers held = toolkit::Modifiers::None);
    void press(const Keystroke& keystroke);
    // The key's press alone, or the one the keyboard's repeat makes while it
    // is held; and its release alone.
    void down(const Keystroke& keystroke, bool repeat = false);
    void up(const Keystroke& keystroke);
    void focus(std::string_view name);
    // The control holding the focus, by its description's name.
    std::string focused();

    toolkit::FormSession& session() { return form_.session(); }
    toolkit::win32::FormWindow& window() { return window_; }
    const toolkit::win32::FormWindow& window() const { return window_; }
    HWND control(std::string_view name) const { return window_.control(name); }
    // How often the window system was asked for the window menu from the
    // keyboard (Alt+Space).
    int windowMenusAsked() const;
    // The characters Windows looked for a menu item of, asked by the window
    // or any of its controls: a key held with Alt that reached Windows'
    // default handling (Alt+Space's is the window menu's).
    const std::vector<wchar_t>& keyboardMenusAsked() const { return keyboardMenusAsked_; }

private:
    static LRESULT CALLBACK noteKeyboardMenu(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    // One key message, the first of the pair or with Alt held the system
    // key's, with the keystroke's modifiers held meanwhile.
    void deliver(const Keystroke& keystroke, std::pair<UINT, UINT> messages, LPARAM flags);
    void deliver(MSG message);

    dialog::Form1 form_;
    toolkit::win32::FormWindow window_{form_.session()};
    std::vector<wchar_t> keyboardMenusAsked_;
};

// A user's left click on a control of the window, as mouse messages where
// a user aims.
void clickOn(const toolkit::win32::FormWindow& window, const toolkit::FormDescription& form,
             std::string_view name);

// Takes queued messages and hands them on as the program's loop does.
void pumpMessages(toolkit::win32::FormWindow& window);

}  // namespace testing_support
