#pragma once

namespace toolkit {

// A key as a backend saw it, before the core decides whose it is: the key
// itself (anything the core has no use for is Other) and the modifiers held
// with it.
enum class Key { Tab, Backtab, Up, Down, Left, Right, Enter, Escape, Space, Other };

enum class Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Meta = 8 };

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Whether any of the modifiers in wanted is held in set.
constexpr bool anyHeld(Modifiers set, Modifiers wanted) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(wanted)) != 0;
}

struct KeyPress {
    Key key;
    Modifiers modifiers = Modifiers::None;
    bool released = false;  // the key came up rather than went down
    // A release the keyboard's repeat made while the key stays held, as Qt
    // passes X11's and Wayland's repeat on: a release and a press again.
    bool autoRepeat = false;
};

}  // namespace toolkit
