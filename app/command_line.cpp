#include "app/command_line.h"

#include <algorithm>
#include <optional>

namespace app {
namespace {

using Action = CommandLine::Action;

CommandLine usageError(std::string error) { return {.action = Action::UsageError, .error = std::move(error)}; }

// GCC 12 at -O2 sees an overlap that cannot happen in the standard
// library's string concatenation (GCC bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

struct SplitOption {
    std::string_view name;
    std::optional<std::string_view> joinedValue;
};

// "-name", "--name", "-name=value" or "--name=value".
SplitOption splitOption(std::string_view argument) {
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

const ToolkitOption* findOption(std::span<const ToolkitOption> options, std::string_view name) {
    const auto found = std::ranges::find(options, name, &ToolkitOption::name);
    return found == options.end() ? nullptr : &*found;
}

std::optional<Action> programOption(std::string_view argument) {
    if (argument == "--help" || argument == "-h") {
        return Action::Help;
    }
    if (argument == "--version") {
        return Action::Version;
    }
    return std::nullopt;
}

// Hands one toolkit option, and its value, on; returns how many arguments
// it took, or an error.
std::optional<std::string> takeToolkitOption(std::span<const std::string> rest, std::span<const ToolkitOption> options,
                                             CommandLine& line, std::size_t& taken) {
    const std::string& argument = rest.front();
    const SplitOption split = splitOption(argument);
    const ToolkitOption* option = findOption(options, split.name);
    if (option == nullptr || (split.joinedValue && !option->joinable)) {
        return "unknown option " + quoted(argument);
    }
    line.toolkitArguments.push_back(argument);
    taken = 1;
    if (option->takesValue && !split.joinedValue) {
        if (rest.size() < 2) {
            return "option " + quoted(argument) + " needs a value";
        }
        line.toolkitArguments.push_back(rest[1]);
        taken = 2;
    }
    return std::nullopt;
}

// The same false alarm of GCC 12 (bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// The toolkit's options, wrapped as a paragraph of the help.
std::string toolkitOptionsText(std::span<const ToolkitOption> options) {
    if (options.empty()) {
        return {};
    }
    constexpr std::size_t kWidth = 78;
    std::string text = "\nThe window toolkit's own options are handed on to it:\n";
    std::string line = " ";
    for (const ToolkitOption& option : options) {
        const std::string item = " -" + std::string(option.name) + (option.takesValue ? " VALUE" : "");
        if (line.size() + item.size() > kWidth) {
            text += line + "\n";
            line = " ";
        }
        line += item;
    }
    return text + line + "\n";
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments, std::span<const ToolkitOption> toolkitOptions) {
    CommandLine line;
    while (!arguments.empty()) {
        const std::string& argument = arguments.front();
        if (const auto action = programOption(argument)) {
            return {.action = *action};
        }
        if (argument.size() < 2 || argument.front() != '-') {
            return usageError("unexpected argument " + quoted(argument));
        }
        std::size_t taken = 0;
        if (auto error = takeToolkitOption(arguments, toolkitOptions, line, taken)) {
            return usageError(std::move(*error));
        }
        arguments = arguments.subspan(taken);
    }
    return line;
}

std::string usageText(std::string_view program, std::span<const ToolkitOption> toolkitOptions) {
    const std::string name(program);
    return "Usage: " + name + " [OPTION]...\n"
           "The settings dialog of the Vardel D3D PSEmu Pro renderer: a display mode,\n"
           "a palette mode and four on/off flags. It reads and writes VrdelD3D.vdl\n"
           "in the current directory, creating it empty when there is none: Save\n"
           "writes the settings there, Cancel leaves the file as it was.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n" +
           toolkitOptionsText(toolkitOptions);
}

std::string versionText(std::string_view program) { return std::string(program) + " " VARDEL_VERSION "\n"; }

std::string usageErrorText(std::string_view program, std::string_view error) {
    const std::string name(program);
    return name + ": " + std::string(error) + "\nTry '" + name + " --help' for more information.\n";
}

}  // namespace app
