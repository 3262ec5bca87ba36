#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/placement.h"

namespace testing_support {

// One picture's pixel at (x, y), as 0xRRGGBB.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// The contrast ratio of two colours (0xRRGGBB), from their relative
// luminance as WCAG 2.2 defines both: 1 for the same colour, 21 for black
// against white.
double contrastRatio(std::uint32_t one, std::uint32_t other);

// The least contrast a focus mark's pixels must have with the same pixels
// unfocused (WCAG 2.2, success criteria 1.4.11 and 2.4.13).
inline constexpr double kMarkContrast = 3.0;

// How much of a focus mark's border must contrast so: all of it but where
// the caption's own ink crosses it (a descender, where the control is no
// taller than its caption).
inline constexpr double kLeastStrongShare = 0.9;

// The focus mark found between two pictures of a control, one with the
// focus and one without: the largest rectangle's border, `thickness` pixels
// wide on every side and at least `least` pixels long on each, inside
// `control`, drawn in one colour in the focused picture, and contrasting
// by kMarkContrast or more with the unfocused one over kLeastStrongShare of
// its pixels or more. None if there is no such border.
struct FocusMark {
    toolkit::PixelRect border;
    double strongShare;  // of its pixels, those that contrast enough
    double weakest;      // the least contrast of those
};

std::optional<FocusMark> findFocusMark(const PixelAt& focused, const PixelAt& unfocused,
                                       const toolkit::PixelRect& control, int thickness, int least);

std::string describe(const FocusMark& mark);

}  // namespace testing_support
