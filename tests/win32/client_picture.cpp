#include "win32/client_picture.h"

namespace testing_support {

void ClientPicture::start(HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    const HDC screen = ::GetDC(window);
    dc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    previous_ = ::SelectObject(dc_, bitmap_);
    ::BitBlt(dc_, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(window, screen);
}

ClientPicture::ClientPicture(HWND window) { start(window); }

ClientPicture::ClientPicture(HWND window, UINT printFlags) {
    start(window);
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), printFlags);
    // Wine prints no children (PRF_CHILDREN), so each is printed here.
    for (HWND child = ::GetWindow(::GetWindow(window, GW_CHILD), GW_HWNDLAST); child;
         child = ::GetWindow(child, GW_HWNDPREV)) {
        printChild(window, child);
    }
}

ClientPicture::~ClientPicture() {
    ::SelectObject(dc_, previous_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

void ClientPicture::printChild(HWND window, HWND child) {
    if (!::IsWindowVisible(child)) {
        return;
    }
    RECT place;
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // Each child is printed at the corner of a picture of its own, as controls clip their
    // drawing to where they would be on the screen, then put in its place.
    const HDC own = ::CreateCompatibleDC(dc_);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc_, width, height);
    const HGDIOBJ previous = ::SelectObject(own, bitmap);
    ::BitBlt(own, 0, 0, width, height, dc_, place.left, place.top, SRCCOPY);
    ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(own), PRF_CLIENT | PRF_ERASEBKGND);
    ::BitBlt(dc_, place.left, place.top, width, height, own, 0, 0, SRCCOPY);
    ::SelectObject(own, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(own);
}

}  // namespace testing_support
