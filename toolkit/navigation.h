#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "toolkit/control_states.h"
#include "toolkit/keys.h"

namespace toolkit {

// The keys whose meaning the core decides, so that every backend moves the
// focus and the selection alike. Space is the focused control's own click.
enum class NavigationKey { Tab, BackTab, Up, Down, Left, Right, Enter, Escape };

// The dialog's meaning of a key as it came, or none when the key is not the
// dialog's. Shift+Tab is BackTab however it arrives. With Ctrl, Alt or Meta
// held a key is someone else's shortcut (the window system's, an assistive
// tool's): it is none of the dialog's, and no toolkit may act on it either.
std::optional<NavigationKey> dialogKey(KeyPress press);

// Whether a backend must keep the key from its toolkit's own handling: every
// key the dialog decides, whether or not it means anything here. Any other
// key (Space, Alt+F4, Alt+Space) goes on to the toolkit and the window
// system.
bool isWithheld(KeyPress press);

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
// - Enter clicks enterButton, Escape the form's cancel button.
KeyOutcome resolveKey(const ControlStates& states, std::string_view focused, NavigationKey key);

// The push button Enter presses with the focus on the named control, as on
// every desktop: the focused one if it is a push button, else the form's
// default button.
std::string_view enterButton(const ControlStates& states, std::string_view focused);

// Called for each push button, by its row in the description, with whether
// it is drawn as the default now.
using ShowDefault = std::function<void(std::size_t row, bool isDefault)>;

// How a window shows which button Enter presses: that one as the default,
// every other push button as a plain one. A backend calls it whenever the
// focus moves, and before any control has it.
void showEnterButton(const ControlStates& states, std::string_view focused, const ShowDefault& show);

// Whether Tab stops at the control now: frames never, an option only as its
// group's stop, anything else always. A backend tells its toolkit the same,
// for the focus moves the toolkit makes on its own.
bool isTabStop(const ControlStates& states, const ControlDescription& control);

// Where the focus starts when the window is first shown.
std::string_view firstTabStop(const ControlStates& states);

}  // namespace toolkit
