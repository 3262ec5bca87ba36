#include "toolkit/win32/fail_with.h"

#include <stdexcept>

namespace toolkit::win32 {

void failWith(DWORD error, const std::string& what) {
    throw std::runtime_error(what + " (Windows error " + std::to_string(error) + ")");
}

}  // namespace toolkit::win32
