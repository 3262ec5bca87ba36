#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// A name as the core's messages show it: in double quotes.
std::string quoted(std::string_view text);

}  // namespace toolkit
