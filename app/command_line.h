#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit_option.h"

namespace app {

// What the command line asks for. The program's own options end the program
// before any window or file is touched; the toolkit's are handed on to it.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::vector<std::string> toolkitArguments;  // in their order, values included
    std::string error;                          // for UsageError: one line, no program name
};

// Whether "/?", alone on the line, asks for the help, as it does of the
// small tools of Windows.
enum class SlashQuestion { Unexpected, AsksForHelp };

#ifdef _WIN32
inline constexpr SlashQuestion kPlatformSlashQuestion = SlashQuestion::AsksForHelp;
#else
inline constexpr SlashQuestion kPlatformSlashQuestion = SlashQuestion::Unexpected;
#endif

// The arguments after the program's name, checked against the options the
// toolkit takes.
CommandLine parseCommandLine(std::span<const std::string> arguments,
                             std::span<const ToolkitOption> toolkitOptions,
                             SlashQuestion slashQuestion);

// The texts the program prints for --help, --version and a usage error.
std::string usageText(std::string_view program, std::span<const ToolkitOption> toolkitOptions,
                      SlashQuestion slashQuestion);
std::string versionText(std::string_view program);
std::string usageErrorText(std::string_view program, std::string_view error);

}  // namespace app
