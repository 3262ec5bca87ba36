#include "toolkit/win32/fail_with.h"

#include <stdexcept>
#include <string>

namespace toolkit::win32 {

void failWith(DWORD error, std::string_view what, std::string_view name) {
    throw std::runtime_error(std::string(what).append(name) + " (Windows error " +
                             std::to_string(error) + ")");
}

}  // namespace toolkit::win32
