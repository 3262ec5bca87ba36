#pragma once

#include <windows.h>

namespace testing_support {

// A window's client area as it paints itself when the system asks it to
// print (WM_PRINTCLIENT with the given PRF_ flags), read back pixel by pixel.
class ClientPicture {
public:
    ClientPicture(HWND window, UINT printFlags);
    ~ClientPicture();
    ClientPicture(const ClientPicture&) = delete;
    ClientPicture& operator=(const ClientPicture&) = delete;

    COLORREF at(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace testing_support
