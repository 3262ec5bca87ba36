#pragma once

#include <span>
#include <string_view>

namespace app {

// An option the window toolkit reads from the command line itself, named
// without its leading dash.
struct ToolkitOption {
    std::string_view name;
    bool takesValue = false;
    bool joinable = false;  // the value may also follow as "-name=value"
    // Why the program refuses the option, which the toolkit would otherwise
    // take; empty for an option handed on.
    std::string_view refusal = {};
};

// The options of the toolkit this program is built with.
std::span<const ToolkitOption> toolkitOptions();

}  // namespace app
