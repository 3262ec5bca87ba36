#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::display {

// Opening the window, for any Linux toolkit: the user's own choice of
// platform, the platforms to try, and why none could be opened, in words
// that are the same whichever toolkit draws the window. A toolkit gives
// only its own names.

// A toolkit's names for its platforms and for where the user picks one.
struct PlatformNames {
    std::string_view wayland;                   // a platform whose name starts so is Wayland
    std::string_view x11;                       // and one whose name starts so is X11
    std::string_view separator;                 // between the entries of a list of them
    std::string_view variable;                  // the environment variable that picks them
    std::span<const std::string_view> options;  // the command-line options that do
};

// The platform the user asked for, and where: the toolkit's option, which
// wins as in the toolkits, or its variable.
struct UserPlatform {
    std::string asked;
    std::string source;  // the variable's or the option's name
};

// The user's choice, with the option and its value taken out of the
// toolkit's arguments: it is obeyed as the variable is.
std::optional<UserPlatform> takeUsersPlatform(const PlatformNames& names,
                                              std::vector<std::string>& toolkitArguments);

// The platforms to try, in order, by the toolkit's names, and what the
// reports need to know of how they were chosen.
struct PlatformPlan {
    std::vector<std::string> platforms;
    std::optional<UserPlatform> user;
    // Why the session's Wayland display was passed over, where it was.
    std::optional<std::string> waylandProblem;
    // The session's Wayland display and X display, as the reports name them;
    // no X display where DISPLAY is not set.
    std::string waylandName;
    std::optional<std::string> x11Display;
    // Why nothing can be tried, where nothing can: the report.
    std::optional<std::string> refusal;

    bool waylandFirst(const PlatformNames& names) const;
    bool x11Listed(const PlatformNames& names) const;
};

// The user's choice obeyed, less a Wayland first in it that does not answer;
// else chooseWindowSystems's choice.
PlatformPlan planPlatforms(const PlatformNames& names, const std::optional<UserPlatform>& user);

// The report's words for a window that could not be opened.
std::string cannotOpen(const std::string& why);

// The X display, as the reports name it.
std::string xDisplayName(const std::string& display);

// What became of the toolkit's own Wayland connection while it started, as
// the program could tell.
enum class WaylandEnd {
    unknown,  // the toolkit never said, or never connected
    closed,   // the compositor closed it
    failed,   // it failed in its first round trip, for a reason given or not
};

// Why the window could not be opened, once the toolkit gave up on every
// platform in the plan. The platforms the toolkit has, where it listed them
// (none: not known), tell a user's choice it lacks from one it has.
std::string noWindowReport(const PlatformPlan& plan, const PlatformNames& names,
                           const std::vector<std::string>& available, WaylandEnd end,
                           const std::string& reason = {});

// The report on the toolkit's own connection, given no answer within the
// limit: the display it tries first is the one it waits on.
std::string unansweredStartReport(const PlatformPlan& plan, const PlatformNames& names);

}  // namespace toolkit::display
