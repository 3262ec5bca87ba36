#pragma once

#include "toolkit/form_description.h"

namespace toolkit {

// Where the description's twips land in device pixels at a density in dots
// per inch: Qt asks at 96 (its logical pixels), Win32 at the window's own.
// Every backend and every test that aims a click goes through here.

// The result is rounded to nearest, halves away from zero.
int twipsToPixels(int twips, int dpi);

// The size of the desktop's text, in points, that Qt and Windows give when
// nothing sets one.
inline constexpr double kPlainTextPoints = 9.0;

// The density a form is laid out at on a screen of dpi whose desktop text
// is desktopPoints large: the screen's, grown by the ratio of that text to
// the plain 9 points when it is larger, so that the whole form (its
// geometry, font and indicators) grows as a scale factor would grow it.
int textScaledDpi(int dpi, double desktopPoints);

// The height of the form's font in pixels (its em, without leading), so
// that every backend draws it at one size.
int fontPixels(const FormFont& font, int dpi);

struct PixelRect {
    int left;
    int top;
    int width;
    int height;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
    int x;
    int y;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelSize {
    int width;
    int height;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// How a frame is drawn, relative to its own corner: its etched border runs
// through the middle of the caption's first line, and the caption sits on
// the border with a little of the line cleared on either side.
struct FrameDrawing {
    PixelRect border;
    PixelRect cleared;
    PixelPoint caption;  // the text's top-left corner
};

// The drawing of a frame of this size in pixels whose caption measures text.
FrameDrawing frameDrawing(PixelSize frame, PixelSize text, int dpi);

// The side of an option's or check box's indicator.
int indicatorPixels(const FormDescription& form, int dpi);

// The form's client area.
PixelRect clientRect(const FormDescription& form, int dpi);

// The outer size a window must take for its client area to become the
// form's at dpi, given its outer and client sizes now: whatever the frame
// around the client area measures, it keeps.
PixelSize outerSizeFitting(const FormDescription& form, int dpi, PixelSize outer, PixelSize client);

// Where a window first opens: the corner of its outer rectangle, of this
// size, in the middle of the work area of the screen it opens on, as the
// platforms' own dialogs open. A window larger than the area keeps its
// corner in the area, so that its title bar stays within reach.
PixelPoint firstWindowCorner(PixelRect workArea, PixelSize outer);

// The control in the form's client area, frames included. Its corner is
// rounded from its place in the form, so controls line up the same whatever
// frames they sit in.
PixelRect rectInForm(const FormDescription& form, const ControlDescription& control, int dpi);

// The same rectangle relative to its container's corner, for toolkits whose
// frames are parent windows.
PixelRect rectInContainer(const FormDescription& form, const ControlDescription& control, int dpi);

// Where a user aims, in client pixels: an option's or check box's indicator,
// the middle of anything else.
PixelPoint clickPoint(const FormDescription& form, const ControlDescription& control, int dpi);

}  // namespace toolkit
