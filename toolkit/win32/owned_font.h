#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

namespace toolkit::win32 {

struct FontDeleter {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

}  // namespace toolkit::win32
