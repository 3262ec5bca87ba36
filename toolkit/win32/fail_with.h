#pragma once

#include <string>

#include <windows.h>

namespace toolkit::win32 {

// Creation calls report their failure in the same words: what failed and
// Windows' error, read by the caller right after the call.
[[noreturn]] void failWith(DWORD error, const std::string& what);

}  // namespace toolkit::win32
