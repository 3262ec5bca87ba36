#include <array>

#include "app/toolkit_option.h"

namespace app {

namespace {

// Qt applies these to an application's first main window, never to a dialog:
// handed on, they would be ignored. The dialog keeps its own title, icon,
// size and place on both builds, and its layout is not mirrored.
constexpr std::string_view kFixedPlace =
    "the window has a fixed size and opens in the middle of the screen";
constexpr std::string_view kOwnTitle = "the window keeps its own title";
constexpr std::string_view kOwnIcon = "the window keeps the program's own icon";
constexpr std::string_view kFixedLayout =
    "the dialog's layout is fixed, left to right, and its captions are English";

}  // namespace

// Qt's documented options for every application, and those its X11
// platform adds; Qt takes them with one dash or two.
std::span<const ToolkitOption> toolkitOptions() {
    static constexpr std::array options{
        ToolkitOption{"platform", true, false},
        ToolkitOption{"platformpluginpath", true, false},
        ToolkitOption{"platformtheme", true, false},
        ToolkitOption{"plugin", true, false},
        ToolkitOption{"qwindowgeometry", true, false, kFixedPlace},
        ToolkitOption{"qwindowicon", true, false, kOwnIcon},
        ToolkitOption{"qwindowtitle", true, false, kOwnTitle},
        ToolkitOption{"session", true, false},
        ToolkitOption{"style", true, true},
        ToolkitOption{"stylesheet", true, true},
        ToolkitOption{"qmljsdebugger", true, true},
        ToolkitOption{"reverse", false, false, kFixedLayout},
        ToolkitOption{"widgetcount"},
        ToolkitOption{"display", true, false},
        ToolkitOption{"geometry", true, false, kFixedPlace},
        ToolkitOption{"name", true, false},
    };
    return options;
}

}  // namespace app
