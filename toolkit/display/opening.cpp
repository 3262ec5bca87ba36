/*
 * Decides which platforms a toolkit should try for its window and words the report when none of
 * them opens. takeUsersPlatform finds the user's choice and strips the option from the arguments;
 * planPlatforms turns that choice, or else the session's variables, into an ordered plan that also
 * records why Wayland was passed over. noWindowReport and unansweredStartReport later read the
 * same plan, so their words match what was tried. A plan with a refusal has nothing left to try,
 * and the refusal is already a full report.
 */
#include "toolkit/display/opening.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/display/environment.h"
#include "toolkit/display/wayland_probe.h"
#include "toolkit/display/window_system.h"

namespace toolkit::display {
namespace {

std::vector<std::string> entriesOf(std::string_view list, const PlatformNames& names) {
    const std::vector<std::string_view> entries = listEntries(list, names.separator);
    // Copied into strings, so that the entries do not depend on the text the list views.
    return {entries.begin(), entries.end()};
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What the session names, for the reports, before the toolkit takes it: the
// Wayland client library takes WAYLAND_SOCKET out of the environment once it
// has the connection.
PlatformPlan sessionPlan(const std::optional<UserPlatform>& user) {
    PlatformPlan plan;
    plan.user = user;
    plan.waylandName = sessionWaylandName();
    if (isSet("DISPLAY")) {
        plan.x11Display = std::getenv("DISPLAY");
    }
    return plan;
}

// A user's list that starts with a Wayland that does not answer goes on to
// the rest of it, as the toolkit would.
void obeyUser(PlatformPlan& plan, const PlatformNames& names) {
    plan.platforms = entriesOf(plan.user->asked, names);
    // Only the first entry is probed. If Wayland does not answer, a list of "wayland;xcb" becomes
    // "xcb", while "wayland" alone leaves nothing and its problem becomes the refusal. The refusal
    // copies the problem before it is moved into the plan.
    if (!plan.waylandFirst(names)) {
        return;
    }
    if (auto problem = sessionWaylandProblem()) {
        plan.platforms.erase(plan.platforms.begin());
        if (plan.platforms.empty()) {
            plan.refusal = cannotOpen(*problem);
        }
        plan.waylandProblem = std::move(problem);
    }
}

// Without a choice of the user's, the session's variables decide.
void chooseForSession(PlatformPlan& plan, const PlatformNames& names) {
    WindowSystemChoice choice = chooseWindowSystems();
    // An empty order has to come with a waylandProblem, which is read here before the move below
    // takes it away.
    if (choice.order.empty()) {
        plan.refusal = cannotOpen(*choice.waylandProblem);
    }
    for (const WindowSystem system : choice.order) {
        plan.platforms.emplace_back(system == WindowSystem::Wayland ? names.wayland : names.x11);
    }
    plan.waylandProblem = std::move(choice.waylandProblem);
}

// The user's platform names nothing the toolkit has: say what it could be.
std::optional<std::string> unknownPlatform(const UserPlatform& user, const PlatformNames& names,
                                           const std::vector<std::string>& available) {
    if (available.empty()) {
        return std::nullopt;
    }
    for (const std::string& entry : entriesOf(user.asked, names)) {
        // Only the part before a colon is compared, so "xcb:a" counts as "xcb". One entry the
        // toolkit has is enough to rule this report out, even if others in the list are unknown.
        if (contains(available, entry.substr(0, entry.find(':')))) {
            return std::nullopt;
        }
    }
    std::string usable;
    for (const std::string_view supported : {names.wayland, names.x11}) {
        if (contains(available, supported)) {
            usable += (usable.empty() ? "\"" : " or \"") + std::string(supported) + "\"";
        }
    }
    return user.source + " is \"" + user.asked + "\", but this build can use " + usable;
}

// What became of Wayland, where the plan named it, in the report's words.
std::optional<std::string> waylandPart(const PlatformPlan& plan, const PlatformNames& names,
                                       const std::vector<std::string>& available, WaylandEnd end,
                                       const std::string& reason) {
    // A problem found while planning comes first: that Wayland was taken off the list, so the end
    // of the toolkit's own connection does not explain it.
    if (plan.waylandProblem) {
        return plan.waylandProblem;
    }
    if (!plan.waylandFirst(names)) {
        return std::nullopt;
    }
    switch (end) {
    case WaylandEnd::closed:
        return plan.waylandName + " closed the connection";
    case WaylandEnd::failed:
        // A toolkit that lacks its Wayland platform never connected.
        if (!available.empty() && !contains(available, names.wayland)) {
            return std::nullopt;
        }
        return plan.waylandName + " failed" + (reason.empty() ? "" : ": " + reason);
    case WaylandEnd::unknown:
        break;
    }
    return std::nullopt;
}

}  // namespace

bool PlatformPlan::waylandFirst(const PlatformNames& names) const {
    // A prefix is enough, so "wayland-egl" counts as Wayland where the toolkit's name for it is
    // "wayland".
    return !platforms.empty() && platforms.front().starts_with(names.wayland);
}

bool PlatformPlan::x11Listed(const PlatformNames& names) const {
    return std::any_of(platforms.begin(), platforms.end(),
                       [&](const std::string& name) { return name.starts_with(names.x11); });
}

std::optional<UserPlatform> takeUsersPlatform(const PlatformNames& names,
                                              std::vector<std::string>& toolkitArguments) {
    std::optional<UserPlatform> user;
    const std::string variable(names.variable);
    if (isSet(variable.c_str())) {
        user = UserPlatform{std::getenv(variable.c_str()), variable};
    }
    const auto isOption = [&](const std::string& argument) {
        return std::find(names.options.begin(), names.options.end(), argument) !=
               names.options.end();
    };
    for (auto option = toolkitArguments.begin(); option != toolkitArguments.end();) {
        // The variable was read first, so an option replaces it, and the last of several options
        // wins. An option at the very end has no value and stays in the arguments.
        if (isOption(*option) && option + 1 != toolkitArguments.end()) {
            // The value is copied before erase removes it. The source is the first name in
            // options, whichever of them was used, so the reports name the option in one way.
            user = UserPlatform{*(option + 1), std::string(names.options.front())};
            option = toolkitArguments.erase(option, option + 2);
        } else {
            ++option;
        }
    }
    return user;
}

PlatformPlan planPlatforms(const PlatformNames& names, const std::optional<UserPlatform>& user) {
    PlatformPlan plan = sessionPlan(user);
    if (user) {
        obeyUser(plan, names);
    } else {
        chooseForSession(plan, names);
    }
    return plan;
}

std::string cannotOpen(const std::string& why) { return "could not open the window: " + why; }

std::string xDisplayName(const std::string& display) { return "the X display \"" + display + "\""; }

std::string noWindowReport(const PlatformPlan& plan, const PlatformNames& names,
                           const std::vector<std::string>& available, WaylandEnd end,
                           const std::string& reason) {
    // A choice that the toolkit has no platform for is the whole answer, so it is told before
    // anything that was tried.
    if (plan.user) {
        if (const auto unknown = unknownPlatform(*plan.user, names, available)) {
            return cannotOpen(*unknown);
        }
    }
    // What was tried, each by its name: Wayland only where it was, and the X
    // display where one is named.
    std::string tried = waylandPart(plan, names, available, end, reason).value_or("");
    // Joined to the Wayland part if there is one: with DISPLAY at ":0" the text goes on with ",
    // and the X display ":0" could not be opened".
    if (plan.x11Listed(names) && plan.x11Display) {
        tried += (tried.empty() ? "" : ", and ") + xDisplayName(*plan.x11Display) +
                 " could not be opened";
    }
    if (plan.user) {
        const std::string asked = plan.user->source + " \"" + plan.user->asked + "\"";
        return cannotOpen(tried.empty() ? "no display could be opened with " + asked
                                        : tried + ", with " + asked);
    }
    return cannotOpen(tried.empty() ? "no display could be opened: DISPLAY is not set" : tried);
}

std::string unansweredStartReport(const PlatformPlan& plan, const PlatformNames& names) {
    // Planning may have struck an unanswering Wayland from the front; with X11 next in the list,
    // the X display is the one named here.
    if (plan.waylandFirst(names)) {
        return cannotOpen(unansweredReport(plan.waylandName, kAnswerLimit));
    }
    return cannotOpen(unansweredReport(
        plan.x11Display ? xDisplayName(*plan.x11Display) : "the X display", kAnswerLimit));
}

}  // namespace toolkit::display
