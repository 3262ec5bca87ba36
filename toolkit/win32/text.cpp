#include "toolkit/win32/text.h"

#include <windows.h>

namespace toolkit::win32 {

std::wstring widen(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int characters = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(characters > 0 ? characters : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), characters);
    return wide;
}

}  // namespace toolkit::win32
