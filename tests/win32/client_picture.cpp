#include "win32/client_picture.h"

namespace testing_support {

ClientPicture::ClientPicture(HWND window, UINT printFlags) {
    RECT client;
    ::GetClientRect(window, &client);
    const HDC screen = ::GetDC(window);
    dc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(window, screen);
    previous_ = ::SelectObject(dc_, bitmap_);
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), printFlags);
}

ClientPicture::~ClientPicture() {
    ::SelectObject(dc_, previous_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

}  // namespace testing_support
