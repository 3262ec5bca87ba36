#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <windows.h>

namespace toolkit::win32 {

// Unhooks the window from its object first, so that no message sent while
// it is destroyed reaches an object already gone.
struct WindowDestroyer {
    void operator()(HWND window) const {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
    }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct FontDeleter {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// Creation calls report their failure in the same words: what failed and
// Windows' error, read by the caller right after the call.
[[noreturn]] void failWith(DWORD error, const std::string& what);

}  // namespace toolkit::win32
