// Compares two pictures of the screen, taken before and after a key moved
// the focus in Form1, against the controls' places:
//   focus_change BEFORE.ppm AFTER.ppm SCALE LEFT TOP FROM TO
// LEFT and TOP are the window's client corner in logical pixels, SCALE the
// screen's device pixels per logical one. The pictures must differ, every
// changed pixel must lie in FROM, in TO or in a push button whose default
// look moved, and FROM and TO must each have changed (unless it is a push
// button that stays the default: a style may draw the focused default
// button as the unfocused one). TO must show a focus mark anyone can see in
// AFTER, and FROM one in BEFORE (support/focus_mark.h), unless the key kept
// the focus where it was. FROM may be "-": see allowedChanges.
// Prints what changed; exits 1 if any of that fails, 2 on bad arguments or
// pictures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/form1_layout.h"
#include "support/focus_mark.h"
#include "toolkit/control_states.h"
#include "toolkit/navigation.h"
#include "toolkit/placement.h"

namespace {

using toolkit::PixelRect;

// A binary PPM (P6) with 8-bit samples, as grim writes it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t pixel(int x, int y) const {
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x));
        return static_cast<std::uint32_t>(rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2]);
    }

    bool samePixel(const Picture& other, int x, int y) const {
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x));
        return rgb[at] == other.rgb[at] && rgb[at + 1] == other.rgb[at + 1] &&
               rgb[at + 2] == other.rgb[at + 2];
    }
};

Picture readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maxValue;
    if (!in || magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0) {
        throw std::runtime_error(path + " is not an 8-bit binary PPM");
    }
    in.get();  // the one white space before the samples
    picture.rgb.resize(3 * static_cast<std::size_t>(picture.width) *
                       static_cast<std::size_t>(picture.height));
    in.read(reinterpret_cast<char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
    if (!in) {
        throw std::runtime_error(path + " ends before its last pixel");
    }
    return picture;
}

// A control whose pixels may change, where it lies on the screen, and how
// many of its pixels did.
struct Allowed {
    std::string_view name;
    PixelRect onScreen;
    bool mustChange;
    int changed = 0;

    bool holds(int x, int y) const {
        return x >= onScreen.left && x < onScreen.left + onScreen.width && y >= onScreen.top &&
               y < onScreen.top + onScreen.height;
    }
};

// Qt lays the window out in logical pixels at 96 per inch; the screen
// multiplies them by its scale.
PixelRect onScreen(std::string_view name, int scale, int left, int top) {
    constexpr int kLogicalDpi = 96;
    const toolkit::FormDescription& form = dialog::form1Layout();
    const PixelRect rect =
        toolkit::rectInForm(form, toolkit::controlNamed(form, name), kLogicalDpi);
    return {(left + rect.left) * scale, (top + rect.top) * scale, rect.width * scale,
            rect.height * scale};
}

// FROM and TO, and the push buttons whose default look the move changed, as
// the core decides which button Enter presses. FROM is "-" when no control
// showed the focus before the key: the first focus is not framed.
std::vector<Allowed> allowedChanges(std::string_view from, std::string_view to, int scale, int left,
                                    int top) {
    if (from == "-") {
        from = {};
    }
    const toolkit::ControlStates states(dialog::form1Layout());
    const std::string_view defaultBefore = toolkit::enterButton(states, from);
    const std::string_view defaultAfter = toolkit::enterButton(states, to);
    const auto staysDefault = [&](std::string_view name) {
        return name == defaultBefore && name == defaultAfter;
    };
    std::vector<Allowed> allowed;
    const auto allow = [&](std::string_view name, bool mustChange) {
        const bool listed =
            std::any_of(allowed.begin(), allowed.end(),
                        [&](const Allowed& control) { return control.name == name; });
        if (!name.empty() && !listed) {
            allowed.push_back({name, onScreen(name, scale, left, top), mustChange});
        }
    };
    allow(from, !staysDefault(from));
    allow(to, !staysDefault(to));
    if (defaultBefore != defaultAfter) {
        allow(defaultBefore, false);
        allow(defaultAfter, false);
    }
    return allowed;
}

// Counts the changed pixels in each allowed control; prints the first
// changed pixel outside them all. Returns whether all changes were allowed.
bool countChanges(const Picture& before, const Picture& after, std::vector<Allowed>& allowed,
                  int& changed) {
    int outside = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.samePixel(after, x, y)) {
                continue;
            }
            ++changed;
            bool held = false;
            for (Allowed& control : allowed) {
                if (control.holds(x, y)) {
                    ++control.changed;
                    held = true;
                }
            }
            if (!held && outside++ == 0) {
                std::cout << "pixel (" << x << ", " << y << ") changed outside them\n";
            }
        }
    }
    if (outside > 0) {
        std::cout << outside << " pixels changed outside the controls allowed\n";
    }
    return outside == 0;
}

// Whether the control shows a focus mark in FOCUSED that UNFOCUSED lacks.
bool showsFocusMark(const Picture& focused, const Picture& unfocused, std::string_view name,
                    int scale, int left, int top) {
    constexpr int kLeastSide = 6;  // in logical pixels: a border round something
    const auto pixels = [](const Picture& picture) {
        return [&picture](int x, int y) { return picture.pixel(x, y); };
    };
    const std::optional<testing_support::FocusMark> mark =
        testing_support::findFocusMark(pixels(focused), pixels(unfocused),
                                       onScreen(name, scale, left, top), scale, kLeastSide * scale);
    if (!mark) {
        std::cout << name << " shows no focus mark of " << testing_support::kMarkContrast << ":1, "
                  << scale << " pixels wide\n";
        return false;
    }
    std::cout << name << "'s focus mark: " << testing_support::describe(*mark) << '\n';
    return true;
}

bool check(const Picture& before, const Picture& after, std::vector<Allowed> allowed) {
    if (before.width != after.width || before.height != after.height) {
        std::cout << "the pictures differ in size\n";
        return false;
    }
    int changed = 0;
    bool passed = countChanges(before, after, allowed, changed);
    std::cout << changed << " pixels changed;";
    for (const Allowed& control : allowed) {
        std::cout << ' ' << control.name << ' ' << control.changed;
    }
    std::cout << '\n';
    if (changed == 0) {
        std::cout << "the screen did not change\n";
        passed = false;
    }
    for (const Allowed& control : allowed) {
        if (control.mustChange && control.changed == 0) {
            std::cout << control.name << " looks as it did\n";
            passed = false;
        }
    }
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::cerr << "usage: focus_change BEFORE.ppm AFTER.ppm SCALE LEFT TOP FROM TO\n";
        return 2;
    }
    try {
        const Picture before = readPpm(argv[1]);
        const Picture after = readPpm(argv[2]);
        const int scale = std::stoi(argv[3]);
        const int left = std::stoi(argv[4]);
        const int top = std::stoi(argv[5]);
        const std::string_view from = argv[6];
        const std::string_view to = argv[7];
        bool passed = check(before, after, allowedChanges(from, to, scale, left, top));
        // A key that keeps the focus where it was (Space) leaves the mark
        // where it was.
        if (from != to) {
            passed = showsFocusMark(after, before, to, scale, left, top) && passed;
        }
        if (from != to && from != "-") {
            passed = showsFocusMark(before, after, from, scale, left, top) && passed;
        }
        return passed ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "focus_change: " << error.what() << '\n';
        return 2;
    }
}
