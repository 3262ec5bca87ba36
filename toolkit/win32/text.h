#pragma once

#include <string>
#include <string_view>

namespace toolkit::win32 {

// Converts UTF-8, as the core keeps its text, to the UTF-16 that Windows takes.
std::wstring widen(std::string_view utf8);

}  // namespace toolkit::win32
