#include "toolkit/qt/scale_factors.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "toolkit/display/environment.h"

namespace toolkit::qt {
namespace {

// Qt takes any finite factor: at 1000 its window is 32767 pixels square and
// ignores keys for seconds, and at 1e9 it maps none. No screen needs a
// factor above 16 or below 0.1.
constexpr double kSmallestFactor = 0.1;
constexpr double kLargestFactor = 16;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isFactor(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(factor) &&
           factor >= kSmallestFactor && factor <= kLargestFactor;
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
};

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

}  // namespace toolkit::qt
