#include "app/command_line.h"

#include <algorithm>
#include <optional>

#include "toolkit/quoted.h"
#include "toolkit/run_form.h"

namespace app {
namespace {

using Action = CommandLine::Action;
using toolkit::singleQuoted;

constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kSlashQuestion = "/?";

CommandLine usageError(std::string error) {
    return {.action = Action::UsageError, .error = std::move(error)};
}

CommandLine unexpectedArgument(std::string_view argument) {
    return usageError("unexpected argument " + singleQuoted(argument));
}

struct SplitOption {
    std::string_view name;
    std::optional<std::string_view> joinedValue;
};

// Splits "-name", "--name", "-name=value" or "--name=value".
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

// Windows' "/?" is the help only when it stands alone: with anything else
// beside it, which of the two the user meant is a guess.
std::optional<CommandLine> slashQuestionLine(std::span<const std::string> arguments,
                                             SlashQuestion slashQuestion) {
    if (slashQuestion != SlashQuestion::AsksForHelp ||
        std::ranges::find(arguments, kSlashQuestion) == arguments.end()) {
        return std::nullopt;
    }
    if (arguments.size() == 1) {
        return CommandLine{.action = Action::Help};
    }
    return usageError(singleQuoted(kSlashQuestion) + " cannot be combined with other arguments");
}

// Hands one toolkit option, and its value, on; returns how many arguments
// it took, or an error.
std::optional<std::string> takeToolkitOption(std::span<const std::string> rest,
                                             std::span<const ToolkitOption> options,
                                             CommandLine& line, std::size_t& taken) {
    const std::string& argument = rest.front();
    const SplitOption split = splitOption(argument);
    const ToolkitOption* option = findOption(options, split.name);
    if (option != nullptr && !option->refusal.empty()) {
        return "option " + singleQuoted(argument) +
               " cannot be used: " + std::string(option->refusal);
    }
    if (option == nullptr || (split.joinedValue && !option->joinable)) {
        return "unknown option " + singleQuoted(argument);
    }
    line.toolkitArguments.push_back(argument);
    taken = 1;
    if (option->takesValue && !split.joinedValue) {
        if (rest.size() < 2) {
            return "option " + singleQuoted(argument) + " needs a value";
        }
        line.toolkitArguments.push_back(rest[1]);
        taken = 2;
    }
    return std::nullopt;
}

// The toolkit's options the program hands on, wrapped as a paragraph of the
// help; those it refuses are left out. It is built by
// appending, not with operator+: GCC 12 at -O2 reports a false overlap
// (-Wrestrict, GCC bug 105651) in the concatenation of short strings.
std::string toolkitOptionsText(std::span<const ToolkitOption> options) {
    if (std::ranges::none_of(options, &std::string_view::empty, &ToolkitOption::refusal)) {
        return {};
    }
    constexpr std::size_t kWidth = 78;
    constexpr std::string_view kIndent = " ";
    std::string text = "\nThe window toolkit's own options are handed on to it:\n";
    std::string line(kIndent);
    for (const ToolkitOption& option : options) {
        if (!option.refusal.empty()) {
            continue;
        }
        std::string item = " -";
        item.append(option.name).append(option.takesValue ? " VALUE" : "");
        if (line.size() + item.size() > kWidth) {
            text.append(line).append("\n");
            line.resize(kIndent.size());
        }
        line.append(item);
    }
    return text.append(line).append("\n");
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments,
                             std::span<const ToolkitOption> toolkitOptions,
                             SlashQuestion slashQuestion) {
    if (auto line = slashQuestionLine(arguments, slashQuestion)) {
        return *line;
    }
    CommandLine line;
    while (!arguments.empty()) {
        const std::string& argument = arguments.front();
        if (const auto action = programOption(argument)) {
            return {.action = *action};
        }
        if (argument == kEndOfOptions) {
            return arguments.size() == 1 ? line : unexpectedArgument(arguments[1]);
        }
        if (argument.size() < 2 || argument.front() != '-') {
            return unexpectedArgument(argument);
        }
        std::size_t taken = 0;
        if (auto error = takeToolkitOption(arguments, toolkitOptions, line, taken)) {
            return usageError(std::move(*error));
        }
        arguments = arguments.subspan(taken);
    }
    return line;
}

std::string usageText(std::string_view program, std::span<const ToolkitOption> toolkitOptions,
                      SlashQuestion slashQuestion) {
    const std::string name(program);
    const std::string_view slashQuestionLine =
        slashQuestion == SlashQuestion::AsksForHelp
            ? "  /?             print this help and exit, given as the only argument\n"
            : "";
    return "Usage: " + name +
           " [OPTION]...\n"
           "The settings dialog of the Vardel D3D PSEmu Pro renderer: a display mode,\n"
           "a palette mode and four on/off flags. It reads and writes VrdelD3D.vdl\n"
           "in the current directory, creating it empty when there is none: Save\n"
           "writes the settings there, Cancel leaves the file as it was.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n" +
           std::string(slashQuestionLine) + toolkitOptionsText(toolkitOptions);
}

// The version, then the copyright, the licence and the warranty, as GNU's
// standards for a program's --version ask.
std::string versionText(std::string_view program) {
    return std::string(program) +
           " " VARDEL_VERSION
           "\n"
           "Copyright (c) 2026 The vardel-config authors\n"
           "License: MIT <https://opensource.org/license/mit>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usageErrorText(std::string_view program, std::string_view error) {
    return toolkit::reportLine(program, error) + "Try " +
           singleQuoted(std::string(program) + " --help") + " for more information.\n";
}

}  // namespace app
