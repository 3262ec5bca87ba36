#pragma once

#include <string_view>

namespace app {

enum class OutputStream { Out, Error };

// Prints the program's own text (help, version, a usage error) where the
// user who started it will see it. Returns false if it could not be written.
bool printText(std::string_view text, OutputStream stream);

}  // namespace app
