#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "toolkit/control_states.h"
#include "toolkit/keys.h"

namespace toolkit {

// The keys whose meaning the core decides, so that every backend moves the
// focus and the selection alike.
enum class NavigationKey { Tab, BackTab, Up, Down, Left, Right, Enter, Escape, Space };

// Whose a key press is, as the core decides it for every backend.
enum class KeyOwner {
    Dialog,   // one of the dialog's keys: the session performs it
    Nobody,   // someone else's shortcut (a key held with Ctrl, Alt or Meta): it does nothing here
    Toolkit,  // a key the core has no use for
    WindowSystem,  // Alt+Space, for the window menu
};

// The owner of a key as it came, pressed or released. A navigation key and
// Space are the dialog's, unless Ctrl, Alt or Meta is held: then they are
// nobody's here, but for Space with Alt alone, which is the window system's.
// Any other key (Alt+F4 among them) goes to the toolkit.
KeyOwner ownerOf(KeyPress press);

// The dialog's meaning of a key as it came, or none when the key is not the
// dialog's. Shift+Tab is BackTab however it arrives. A release means
// nothing of its own: what Space does on its release the session decides.
std::optional<NavigationKey> dialogKey(KeyPress press);

// Where a platform's window system takes the keys it handles: before any
// window sees them (an X11 window manager, a Wayland compositor), or through
// the window's own default handling (Windows' default window procedure).
enum class WindowSystemKeys { TakenFirst, PassedThrough };

// Whether a backend keeps a key from its toolkit's own handling: the
// dialog's keys and nobody's always; the window system's where that system
// takes its keys first, as one that reaches the window then is no control's.
bool isWithheld(KeyOwner owner, WindowSystemKeys platform);

struct KeyOutcome {
    std::string_view focus;  // where the focus goes; empty: it stays
    std::string_view click;  // the control the key clicks; empty: none

    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

// What a key does with the focus on the named control (empty: on none).
// - Tab and BackTab go to the next or previous Tab stop, round at the ends.
//   Each option group is one stop (ControlStates::tabStopOf); any other
//   control but a frame is a stop of its own.
// - Within an option group, Up and Left go to the previous option on screen,
//   Down and Right to the next, round at its ends. From the selected option
//   the arrow selects where it lands; from an unselected one it only moves
//   the focus. On other controls arrows do nothing.
// - Enter clicks enterButton, Escape the form's cancel button, Space the
//   focused control (none on a frame).
KeyOutcome resolveKey(const ControlStates& states, std::string_view focused, NavigationKey key);

// The push button Enter presses with the focus on the named control, as on
// every desktop: the focused one if it is a push button, else the form's
// default button.
std::string_view enterButton(const ControlStates& states, std::string_view focused);

// A backend's way to draw one push button, given by its row in the
// description, as the default or as a plain one.
using ShowDefault = std::function<void(std::size_t row, bool isDefault)>;

// How a window shows which button Enter presses: that one as the default,
// every other push button as a plain one. A backend calls it whenever the
// focus moves, and before any control has it.
void showEnterButton(const ControlStates& states, std::string_view focused,
                     const ShowDefault& show);

// Whether Tab stops at the control now: frames never, an option only as its
// group's stop, anything else always. A backend tells its toolkit the same,
// for the focus moves the toolkit makes on its own.
bool isTabStop(const ControlStates& states, const ControlDescription& control);

// Where the focus starts when the window is first shown.
std::string_view firstTabStop(const ControlStates& states);

// Where the focus goes when the window is activated again: back to the
// control that had it as the window was deactivated (empty: none), as in a
// dialog box, else to the first Tab stop.
std::string_view focusOnActivation(const ControlStates& states, std::string_view hadFocus);

}  // namespace toolkit
