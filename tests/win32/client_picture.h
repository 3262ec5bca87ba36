#pragma once

#include <windows.h>

namespace testing_support {

// A window's client area as the screen shows it, read back pixel by pixel:
// the window printed (WM_PRINTCLIENT with the given PRF_ flags), then each of
// its child windows printed over it where it lies, erasing its background
// as it paints, from the bottom of the stack to the top.
class ClientPicture {
public:
    ClientPicture(HWND window, UINT printFlags);
    // The client area's pixels as they are on the screen now.
    explicit ClientPicture(HWND window);
    ~ClientPicture();
    ClientPicture(const ClientPicture&) = delete;
    ClientPicture& operator=(const ClientPicture&) = delete;

    COLORREF at(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    void printChild(HWND window, HWND child);
    void start(HWND window);

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace testing_support
