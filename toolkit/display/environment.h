#pragma once

#include <string_view>
#include <vector>

namespace toolkit::display {

// Whether the environment variable holds anything: an empty value says as
// little as an unset one.
bool isSet(const char* name);

// The entries of a list such as "wayland;xcb" or "1;2", split at each
// separator; empty entries say nothing and are left out.
std::vector<std::string_view> listEntries(std::string_view list, std::string_view separator = ";");

}  // namespace toolkit::display
