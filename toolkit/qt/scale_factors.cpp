#include "toolkit/qt/scale_factors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "toolkit/display/environment.h"

namespace toolkit::qt {
namespace {

// Qt takes any finite factor: at 1000 its window is 32767 pixels square and
// ignores keys for seconds, and at 1e9 it maps none. No screen needs a
// factor above 16 or below 0.1.
constexpr double kSmallestFactor = 0.1;
constexpr double kLargestFactor = 16;
// A font density is bounded as a factor of the 96 dpi that is scale 1.
constexpr double kBaseDpi = 96;
constexpr double kSmallestDpi = kSmallestFactor * kBaseDpi;
constexpr double kLargestDpi = kLargestFactor * kBaseDpi;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The finite number the text holds, blanks and a plus sign aside.
std::optional<double> numberIn(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// Products and quotients of decimal factors carry rounding errors far
// smaller than this share of them.
constexpr double kRounding = 1e-9;

bool within(double value, double smallest, double largest) {
    return value >= smallest * (1 - kRounding) && value <= largest * (1 + kRounding);
}

bool isFactor(std::string_view text) {
    const auto factor = numberIn(text);
    return factor && within(*factor, kSmallestFactor, kLargestFactor);
}

bool isFontDpi(std::string_view text) {
    const auto dpi = numberIn(text);
    return dpi && within(*dpi, kSmallestDpi, kLargestDpi);
}

// Each entry is a factor, or a screen's name, "=" and its factor; entries of
// blanks alone say nothing.
bool isFactorList(std::string_view list) {
    for (const std::string_view entry : display::listEntries(list)) {
        const auto equals = entry.find('=');
        const std::string_view factor =
            equals == std::string_view::npos ? entry : entry.substr(equals + 1);
        if (!trimmed(entry).empty() && !isFactor(factor)) {
            return false;
        }
    }
    return true;
}

struct ScaleVariable {
    const char* name;
    bool (*valid)(std::string_view value);
    const char* rule;
};

constexpr ScaleVariable kScaleVariables[] = {
    {"QT_SCALE_FACTOR", isFactor, "a scale factor must be a number from 0.1 to 16"},
    {"QT_SCREEN_SCALE_FACTORS", isFactorList,
     "each screen's scale factor must be a number from 0.1 to 16"},
    {"QT_FONT_DPI", isFontDpi, "a font density must be a number from 9.6 to 1536 dpi"},
};

// A whole number in full, as the user wrote it; any other to six places.
std::string shown(double number) {
    std::array<char, 32> text{};
    const bool whole = number == std::floor(number) && std::fabs(number) < 1e15;
    const auto result = whole ? std::to_chars(text.data(), text.data() + text.size(), number,
                                              std::chars_format::fixed, 0)
                              : std::to_chars(text.data(), text.data() + text.size(), number,
                                              std::chars_format::general, 6);
    return {text.data(), result.ptr};
}

// A variable's factor; 1 where it gives none.
double factorIn(const char* value) { return value != nullptr ? numberIn(value).value_or(1) : 1; }

// The screen's entry in QT_SCREEN_SCALE_FACTORS: the one given its name, or
// else the one in its place; 1 where there is none.
double screenFactor(const char* list, const Screen& screen) {
    if (list == nullptr) {
        return 1;
    }
    const std::vector<std::string_view> entries = display::listEntries(list);
    for (const std::string_view entry : entries) {
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos && trimmed(entry.substr(0, equals)) == screen.name) {
            return numberIn(entry.substr(equals + 1)).value_or(1);
        }
    }
    if (screen.index < entries.size() &&
        entries[screen.index].find('=') == std::string_view::npos) {
        return numberIn(entries[screen.index]).value_or(1);
    }
    return 1;
}

// A factor as the report names it, where it is not 1.
void nameFactor(std::vector<std::string>& named, const std::string& name, double factor) {
    if (std::fabs(factor - 1) > kRounding) {
        named.push_back(name + " " + shown(factor));
    }
}

std::string productOf(const std::vector<std::string>& named) {
    std::string product;
    for (std::size_t i = 0; i < named.size(); ++i) {
        product += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
    }
    return product;
}

}  // namespace

std::optional<std::string> badScaleFactor(const Environment& environment) {
    for (const ScaleVariable& variable : kScaleVariables) {
        const char* value = environment(variable.name);
        if (value != nullptr && *value != '\0' && !variable.valid(value)) {
            return std::string(variable.name) + " is \"" + value + "\", but " + variable.rule;
        }
    }
    return std::nullopt;
}

std::optional<std::string> badDensity(const Environment& environment, const Screen& screen) {
    const double scaleFactor = factorIn(environment("QT_SCALE_FACTOR"));
    const double screenEntry = screenFactor(environment("QT_SCREEN_SCALE_FACTORS"), screen);
    // What the window system adds: on X11 the font density's share of it.
    const double systemRatio = screen.devicePixelRatio / (scaleFactor * screenEntry);
    const char* const fontDpi = environment("QT_FONT_DPI");
    const bool fontDpiSet = fontDpi != nullptr && *fontDpi != '\0';
    const double dpi = screen.logicalDpi * systemRatio;
    if (!fontDpiSet && !within(dpi, kSmallestDpi, kLargestDpi)) {
        return std::string(screen.x11 ? "Xft.dpi" : "the screen's font density") + " is " +
               shown(dpi) + ", but a font density must be a number from 9.6 to 1536 dpi";
    }
    if (within(screen.devicePixelRatio, kSmallestFactor, kLargestFactor)) {
        return std::nullopt;
    }
    std::vector<std::string> named;
    nameFactor(named, "QT_SCALE_FACTOR", scaleFactor);
    nameFactor(named, "QT_SCREEN_SCALE_FACTORS", screenEntry);
    nameFactor(named,
               fontDpiSet   ? "QT_FONT_DPI's"
               : screen.x11 ? "Xft.dpi's"
                            : "the screen's",
               systemRatio);
    return "the window's scale would be " + shown(screen.devicePixelRatio) + ", the product of " +
           productOf(named) + ", but a scale must be from 0.1 to 16";
}

}  // namespace toolkit::qt
