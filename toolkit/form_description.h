#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace toolkit {

// A window as data: the form, then its controls in Tab order. Geometry is in
// twips (1/1440 inch), relative to the container's top-left corner; the core
// turns it into pixels in one place (placement.h).

enum class ControlKind { Frame, OptionButton, CheckBox, PushButton };

struct ControlDescription {
    std::string_view name;
    ControlKind kind;
    std::string_view container;  // the form's name, or a frame's
    std::string_view caption;
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
};

// What the window system draws around the form.
struct WindowDecorations {
    bool minimizeBox;
    bool maximizeBox;
    bool resizable;

    friend bool operator==(const WindowDecorations&, const WindowDecorations&) = default;
};

// The one font of every caption, which the layout was measured with: its
// size, and the face that draws it on each platform. Backends give it to
// the window's own controls, so that no theme or desktop font replaces its
// face; a larger desktop text grows it with the rest of the form.
struct FormFont {
    int points;
    std::string_view linuxFace;
    std::string_view windowsFace;
};

struct FormDescription {
    std::string_view name;
    std::string_view title;
    int clientWidth;
    int clientHeight;
    std::span<const ControlDescription> controls;
    std::string_view defaultButton;  // pressed by Enter unless another push button has the focus
    std::string_view cancelButton;   // pressed by Escape
    WindowDecorations decorations;
    FormFont font;
    // The side of every option's and check box's indicator, in twips: the
    // captions were measured beside it and the rows are as tall as it.
    int indicatorSize;
};

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

// Throws std::logic_error, naming the row, unless every control has a unique
// name, sits in the form or in a frame described before it, and its tab index
// is its row: backends create controls in row order, which is then both the
// stacking order and the Tab order.
void checkFormDescription(const FormDescription& form);

// The control with this name, or null if there is none.
const ControlDescription* findControl(const FormDescription& form, std::string_view name);

// The row of the control with this name; throws std::logic_error if none.
std::size_t indexOf(const FormDescription& form, std::string_view name);
const ControlDescription& controlNamed(const FormDescription& form, std::string_view name);

// Whether the control at this row starts a group of its own, as a toolkit
// that groups controls by their order expects: each run of options in one
// frame is one group, and every other control but a frame is one alone.
bool startsGroup(const FormDescription& form, std::size_t row);

struct TwipsPoint {
    int left;
    int top;
};

// The control's top-left corner in the form's client area: its own place
// plus that of every frame it sits in.
TwipsPoint originInForm(const FormDescription& form, const ControlDescription& control);

}  // namespace toolkit
