#include "support/focus_mark.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

double channelLuminance(std::uint32_t value) {
    const double c = static_cast<double>(value & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * channelLuminance(rgb >> 16) + 0.7152 * channelLuminance(rgb >> 8) +
           0.0722 * channelLuminance(rgb);
}

// A control's pixels in both pictures: how each contrasts between them, and
// for the pixels of one colour in the focused picture (the mark's), how long
// each one's run of that colour is to the right and downwards.
class ControlPixels {
public:
    ControlPixels(const PixelAt& focused, const PixelAt& unfocused, const toolkit::PixelRect& area)
        : area_(area),
          colour_(size(), 0),
          contrast_(size(), 0.0),
          right_(size(), 0),
          down_(size(), 0) {
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                colour_[at(x, y)] = focused(area.left + x, area.top + y);
                contrast_[at(x, y)] =
                    contrastRatio(colour_[at(x, y)], unfocused(area.left + x, area.top + y));
            }
        }
    }

    // The colours that pixels contrasting enough have when focused, each
    // of at least this many of them.
    std::vector<std::uint32_t> strongColours(int least) const {
        std::map<std::uint32_t, int> counts;
        for (std::size_t i = 0; i < size(); ++i) {
            counts[colour_[i]] += contrast_[i] >= kMarkContrast ? 1 : 0;
        }
        std::vector<std::uint32_t> colours;
        for (const auto& [colour, count] : counts) {
            if (count >= least) {
                colours.push_back(colour);
            }
        }
        return colours;
    }

    void runsOf(std::uint32_t colour) {
        for (int y = area_.height; y-- > 0;) {
            for (int x = area_.width; x-- > 0;) {
                const bool on = colour_[at(x, y)] == colour;
                right_[at(x, y)] = on ? 1 + (x + 1 < area_.width ? right_[at(x + 1, y)] : 0) : 0;
                down_[at(x, y)] = on ? 1 + (y + 1 < area_.height ? down_[at(x, y + 1)] : 0) : 0;
            }
        }
    }

    // Whether the border of the rectangle from (x, y), w by h, thickness
    // pixels wide, is all of the colour the runs were counted for.
    bool ring(int x, int y, int w, int h, int thickness) const {
        for (int i = 0; i < thickness; ++i) {
            const int left = x + i;
            const int top = y + i;
            const int width = w - 2 * i;
            const int height = h - 2 * i;
            if (width <= 0 || height <= 0 || right_[at(left, top)] < width ||
                right_[at(left, top + height - 1)] < width || down_[at(left, top)] < height ||
                down_[at(left + width - 1, top)] < height) {
                return false;
            }
        }
        return true;
    }

    // The share of the border's pixels that contrast enough, and the least
    // contrast among those.
    std::pair<double, double> strength(int x, int y, int w, int h, int thickness) const {
        int border = 0;
        int strong = 0;
        double weakest = 21.0;
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                if (dx < thickness || dy < thickness || dx >= w - thickness ||
                    dy >= h - thickness) {
                    const double contrast = contrast_[at(x + dx, y + dy)];
                    ++border;
                    if (contrast >= kMarkContrast) {
                        ++strong;
                        weakest = std::min(weakest, contrast);
                    }
                }
            }
        }
        return {static_cast<double>(strong) / border, weakest};
    }

    int right(int x, int y) const { return right_[at(x, y)]; }
    int down(int x, int y) const { return down_[at(x, y)]; }

private:
    std::size_t size() const {
        return static_cast<std::size_t>(std::max(area_.width, 0)) *
               static_cast<std::size_t>(std::max(area_.height, 0));
    }
    std::size_t at(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(area_.width) +
               static_cast<std::size_t>(x);
    }

    toolkit::PixelRect area_;
    std::vector<std::uint32_t> colour_;
    std::vector<double> contrast_;
    std::vector<int> right_;
    std::vector<int> down_;
};

}  // namespace

double contrastRatio(std::uint32_t one, std::uint32_t other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::optional<FocusMark> findFocusMark(const PixelAt& focused, const PixelAt& unfocused,
                                       const toolkit::PixelRect& control, int thickness,
                                       int least) {
    ControlPixels pixels(focused, unfocused, control);
    std::optional<FocusMark> best;
    // The mark is one colour, which may not be the commonest among the
    // pixels that changed: a style may light the whole button as well.
    for (const std::uint32_t colour : pixels.strongColours(4 * least)) {
        pixels.runsOf(colour);
        for (int y = 0; y < control.height; ++y) {
            for (int x = 0; x < control.width; ++x) {
                for (int w = pixels.right(x, y); w >= least; --w) {
                    for (int h = pixels.down(x, y); h >= least; --h) {
                        if ((!best || w * h > best->border.width * best->border.height) &&
                            pixels.ring(x, y, w, h, thickness)) {
                            const auto [share, weakest] = pixels.strength(x, y, w, h, thickness);
                            if (share >= kLeastStrongShare) {
                                best = FocusMark{
                                    {control.left + x, control.top + y, w, h}, share, weakest};
                            }
                        }
                    }
                }
            }
        }
    }
    return best;
}

std::string describe(const FocusMark& mark) {
    std::ostringstream out;
    out << mark.border.width << " x " << mark.border.height << " at (" << mark.border.left << ", "
        << mark.border.top << "), " << 100.0 * mark.strongShare << " % of it at " << mark.weakest
        << ":1 or more";
    return out.str();
}

}  // namespace testing_support
