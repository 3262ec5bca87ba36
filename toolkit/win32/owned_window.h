#pragma once

#include <memory>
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

}  // namespace toolkit::win32
