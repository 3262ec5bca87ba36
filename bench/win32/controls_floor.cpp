// The second floor for the start-up benchmark under wine: what any native
// dialog of this form must do to show it. The window is created at its size
// with the program's icon, and the same 18 native controls (the three frames'
// group boxes and the 15 buttons) are created at their places in the
// dialog's z-order, with their Tab stops in their styles, the dialog font set
// without redraw, the frames' classic look and the states of the benchmark's
// file (wine_startup.sh); activation puts the focus where the dialog puts it.
// The window paints its background under the controls, as a dialog
// template's does, so that the group boxes draw only their frames: the
// finished picture is the dialog's, which the benchmark checks. It has no
// other behaviour.
#include <windows.h>

#include <uxtheme.h>

namespace {

struct Control {
    const wchar_t* caption;
    DWORD style;
    RECT place;  // client pixels at 96 dpi
    WPARAM check = BST_UNCHECKED;
};

constexpr DWORD kOption = BS_RADIOBUTTON;
constexpr DWORD kCheck = BS_3STATE | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kFrame = BS_GROUPBOX;

const Control kControls[] = {
    {L"Setup", kFrame, {7, 0, 264, 193}},
    {L"Display mode", kFrame, {15, 16, 120, 145}},
    {L"Textures", kFrame, {128, 24, 257, 153}},
    {L"320 X 200", kOption | WS_GROUP | WS_TABSTOP, {23, 32, 112, 45}},
    {L"320 X 240", kOption, {23, 48, 104, 61}},
    {L"640 X 480", kOption, {23, 64, 104, 77}, BST_CHECKED},
    {L"800 X 600", kOption, {23, 80, 96, 93}},
    {L"1024 X 768", kOption, {23, 96, 112, 109}},
    {L"Complete palette", kOption | WS_GROUP | WS_TABSTOP, {136, 88, 241, 101}},
    {L"Multi palette", kOption, {136, 72, 217, 85}, BST_CHECKED},
    {L"Single Palette", kOption, {136, 56, 225, 69}},
    {L"None", kOption, {136, 40, 225, 53}},
    {L"Animated Textures", kCheck | WS_GROUP, {136, 112, 249, 125}, BST_CHECKED},
    {L"Filtering", kCheck | WS_GROUP, {136, 128, 201, 141}},
    {L"Clear on swap", kCheck | WS_GROUP, {15, 152, 112, 165}},
    {L"Block fills", kCheck | WS_GROUP, {15, 168, 96, 181}, BST_CHECKED},
    {L"Save", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {135, 160, 192, 185}},
    {L"Cancel", kPush | WS_GROUP, {199, 160, 256, 185}},
};

// The selected display mode, which the dialog's first Tab stop is.
constexpr int kFirstFocusRow = 5;
constexpr int kFirstId = 100;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        ::SetFocus(::GetDlgItem(window, kFirstId + kFirstFocusRow));
        return 0;
    }
    if (message == WM_CLOSE) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The density the places above are given at.
constexpr int kPlacesDpi = 96;

int scaled(LONG pixels, int dpi) { return ::MulDiv(pixels, dpi, kPlacesDpi); }

}  // namespace

int wmain() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"ControlsFloor";
    ::RegisterClassExW(&windowClass);

    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    RECT frame{0, 0, scaled(271, dpi), scaled(200, dpi)};
    ::AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    const HWND window =
        ::CreateWindowExW(0, windowClass.lpszClassName, L"Vardel D3D PSEmu Pro renderer",
                          kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const HFONT font =
        ::CreateFontW(-scaled(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2");
    int id = kFirstId;
    for (const Control& control : kControls) {
        const RECT& place = control.place;
        const HWND button = ::CreateWindowExW(
            0, L"BUTTON", control.caption, WS_CHILD | WS_VISIBLE | control.style,
            scaled(place.left, dpi), scaled(place.top, dpi), scaled(place.right - place.left, dpi),
            scaled(place.bottom - place.top, dpi), window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendMessageW(button, BM_SETCHECK, control.check, 0);
        if ((control.style & BS_TYPEMASK) == BS_GROUPBOX) {
            // The dialog draws its frames classic and etched under any visual style.
            ::SetWindowTheme(button, L" ", L" ");
        }
    }
    ::ShowWindow(window, SW_SHOW);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&message);
    }
    ::DeleteObject(font);
    return 0;
}
