#include "app/toolkit_option.h"

namespace app {

// Win32 reads nothing from the command line.
std::span<const ToolkitOption> toolkitOptions() { return {}; }

}  // namespace app
