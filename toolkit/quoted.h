#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// A name as the core's messages show it: "name".
std::string doubleQuoted(std::string_view text);

// An argument as a command-line tool's messages show it: 'argument'.
std::string singleQuoted(std::string_view text);

}  // namespace toolkit
