#include "toolkit/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace toolkit {
namespace {

// A frame's caption starts where its first control does.
constexpr int kCaptionIndentTwips = 120;
constexpr int kCaptionPaddingTwips = 30;

}  // namespace

int twipsToPixels(int twips, int dpi) {
    const std::int64_t scaled = static_cast<std::int64_t>(twips) * dpi;
    const std::int64_t half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                        : (scaled - half) / kTwipsPerInch);
}

int textScaledDpi(int dpi, double desktopPoints) {
    if (!(desktopPoints > kPlainTextPoints)) {
        return dpi;
    }
    return static_cast<int>(std::lround(dpi * desktopPoints / kPlainTextPoints));
}

int fontPixels(const FormFont& font, int dpi) {
    return twipsToPixels(font.points * kTwipsPerPoint, dpi);
}

FrameDrawing frameDrawing(PixelSize frame, PixelSize text, int dpi) {
    const int indent = twipsToPixels(kCaptionIndentTwips, dpi);
    const int padding = twipsToPixels(kCaptionPaddingTwips, dpi);
    const int middle = text.height / 2;
    return {
        .border = {0, middle, frame.width, frame.height - middle},
        .cleared = {indent - padding, 0, text.width + 2 * padding, text.height},
        .caption = {indent, 0},
    };
}

int indicatorPixels(const FormDescription& form, int dpi) {
    return twipsToPixels(form.indicatorSize, dpi);
}

PixelRect clientRect(const FormDescription& form, int dpi) {
    return {0, 0, twipsToPixels(form.clientWidth, dpi), twipsToPixels(form.clientHeight, dpi)};
}

PixelSize outerSizeFitting(const FormDescription& form, int dpi, PixelSize outer,
                           PixelSize client) {
    const PixelRect wanted = clientRect(form, dpi);
    return {outer.width + wanted.width - client.width,
            outer.height + wanted.height - client.height};
}

PixelPoint firstWindowCorner(PixelRect workArea, PixelSize outer) {
    return {workArea.left + std::max(0, (workArea.width - outer.width) / 2),
            workArea.top + std::max(0, (workArea.height - outer.height) / 2)};
}

PixelRect rectInForm(const FormDescription& form, const ControlDescription& control, int dpi) {
    const TwipsPoint origin = originInForm(form, control);
    return {twipsToPixels(origin.left, dpi), twipsToPixels(origin.top, dpi),
            twipsToPixels(control.width, dpi), twipsToPixels(control.height, dpi)};
}

PixelRect rectInContainer(const FormDescription& form, const ControlDescription& control, int dpi) {
    PixelRect rect = rectInForm(form, control, dpi);
    if (control.container != form.name) {
        const PixelRect container = rectInForm(form, controlNamed(form, control.container), dpi);
        rect.left -= container.left;
        rect.top -= container.top;
    }
    return rect;
}

PixelPoint clickPoint(const FormDescription& form, const ControlDescription& control, int dpi) {
    const PixelRect rect = rectInForm(form, control, dpi);
    const bool hasIndicator =
        control.kind == ControlKind::OptionButton || control.kind == ControlKind::CheckBox;
    // Aim at an indicator's middle, else at the control's.
    const int x = hasIndicator ? rect.left + twipsToPixels(form.indicatorSize / 2, dpi)
                               : rect.left + rect.width / 2;
    return {x, rect.top + rect.height / 2};
}

}  // namespace toolkit
