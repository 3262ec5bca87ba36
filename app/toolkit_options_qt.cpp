#include <array>

#include "app/toolkit_option.h"

namespace app {

// Qt's documented options for every application, and those its X11
// platform adds; Qt takes them with one dash or two.
std::span<const ToolkitOption> toolkitOptions() {
    static constexpr std::array options{
        ToolkitOption{"platform", true, false},
        ToolkitOption{"platformpluginpath", true, false},
        ToolkitOption{"platformtheme", true, false},
        ToolkitOption{"plugin", true, false},
        ToolkitOption{"qwindowgeometry", true, false},
        ToolkitOption{"qwindowicon", true, false},
        ToolkitOption{"qwindowtitle", true, false},
        ToolkitOption{"session", true, false},
        ToolkitOption{"style", true, true},
        ToolkitOption{"stylesheet", true, true},
        ToolkitOption{"qmljsdebugger", true, true},
        ToolkitOption{"reverse"},
        ToolkitOption{"widgetcount"},
        ToolkitOption{"display", true, false},
        ToolkitOption{"geometry", true, false},
        ToolkitOption{"name", true, false},
    };
    return options;
}

}  // namespace app
