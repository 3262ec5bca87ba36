#pragma once

#include <string_view>

#include <windows.h>

namespace toolkit::win32 {

// Creation calls report their failure in the same words: what failed, then
// the control's name if it was one, then Windows' error.
[[noreturn]] void failWith(DWORD error, std::string_view what, std::string_view name);

// The result of a creation call, which fails when it is null or zero. Windows'
// error is read here, before anything else can change it.
template <typename Result>
Result checked(Result result, std::string_view what, std::string_view name = {}) {
    if (!result) {
        failWith(::GetLastError(), what, name);
    }
    return result;
}

}  // namespace toolkit::win32
