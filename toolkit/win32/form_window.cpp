#include "toolkit/win32/form_window.h"

#include <commctrl.h>

#include <array>
#include <string>

#include "toolkit/native_table.h"
#include "toolkit/placement.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/fail_with.h"
#include "toolkit/win32/group_box.h"
#include "toolkit/win32/text.h"

namespace toolkit::win32 {
namespace {

// The controls' identifiers are clear of IDOK and IDCANCEL; WM_COMMAND names
// the controls by handle.
constexpr int kFirstControlId = 100;

constexpr std::array<NativePair<WPARAM, Key>, 8> kKeys = {{
    {VK_TAB, Key::Tab},
    {VK_UP, Key::Up},
    {VK_DOWN, Key::Down},
    {VK_LEFT, Key::Left},
    {VK_RIGHT, Key::Right},
    {VK_RETURN, Key::Enter},
    {VK_ESCAPE, Key::Escape},
    {VK_SPACE, Key::Space},
}};

constexpr std::array<NativePair<int, Modifiers>, 5> kModifiers = {{
    {VK_SHIFT, Modifiers::Shift},
    {VK_CONTROL, Modifiers::Ctrl},
    {VK_MENU, Modifiers::Alt},
    {VK_LWIN, Modifiers::Meta},
    {VK_RWIN, Modifiers::Meta},
}};

constexpr std::array<NativePair<LRESULT, CheckValue>, 3> kCheckStates = {{
    {BST_UNCHECKED, kUnchecked},
    {BST_CHECKED, kChecked},
    {BST_INDETERMINATE, kGrayed},
}};

// The window paints its background under its controls, as a dialog does,
// and they paint over it. Clipping them out of it (WS_CLIPCHILDREN) made the
// system erase every control one by one while it showed the window, before
// anything was painted.
DWORD windowStyle(const WindowDecorations& decorations) {
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
           (decorations.minimizeBox ? WS_MINIMIZEBOX : 0) |
           (decorations.maximizeBox ? WS_MAXIMIZEBOX : 0) |
           (decorations.resizable ? WS_THICKFRAME : 0);
}

// The density the form is laid out at in a window of this density, grown
// with the desktop's text.
UINT formDpi(UINT windowDpi) {
    return static_cast<UINT>(
        textScaledDpi(static_cast<int>(windowDpi), messageFontPoints(windowDpi)));
}

SIZE windowSize(const FormDescription& form, UINT dpi) {
    const PixelRect client = clientRect(form, static_cast<int>(formDpi(dpi)));
    RECT frame{0, 0, client.width, client.height};
    adjustWindowRectExForDpi(&frame, windowStyle(form.decorations), FALSE, 0, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The corner of a window of this outer size where the core places it, in
// the work area of the monitor the pointer is on, as Qt's dialogs choose.
POINT firstCorner(SIZE outer) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const PixelPoint corner =
        firstWindowCorner({work.left, work.top, work.right - work.left, work.bottom - work.top},
                          {outer.cx, outer.cy});
    return {corner.x, corner.y};
}

// Once the window has its final size, it is placed again for that size,
// if that moves it.
void placeFirst(HWND window) {
    RECT outer;
    ::GetWindowRect(window, &outer);
    const POINT corner = firstCorner({outer.right - outer.left, outer.bottom - outer.top});
    if (corner.x != outer.left || corner.y != outer.top) {
        ::SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

ATOM registerWindowClass(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        checked(::InitCommonControlsEx(&controls), "could not start the common controls");
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // The icon is the program's, from its .rc.
        windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"VardelFormWindow";
        return checked(::RegisterClassExW(&windowClass), "could not register the window class");
    }();
    return atom;
}

DWORD pushButtonStyle(bool isDefault) { return isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; }

DWORD buttonStyle(const ControlDescription& control, const ControlStates& states) {
    switch (control.kind) {
    case ControlKind::OptionButton:
        return BS_RADIOBUTTON;  // The session, not the control, keeps groups exclusive.
    case ControlKind::CheckBox:
        return BS_3STATE;  // A loaded box may be grayed; a click never grays it.
    case ControlKind::PushButton:
        return pushButtonStyle(control.name == enterButton(states, {}));
    case ControlKind::Frame:
        return kGroupBoxStyle;
    }
    return 0;
}

OwnedFont makeFont(const FormFont& described, UINT dpi) {
    return OwnedFont(
        checked(::CreateFontW(-fontPixels(described, static_cast<int>(dpi)), 0, 0, 0, FW_NORMAL,
                              FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              widen(described.windowsFace).c_str()),
                "could not create the dialog font"));
}

void setStyleBit(HWND native, DWORD bit, bool on) {
    const LONG_PTR style = ::GetWindowLongPtrW(native, GWL_STYLE);
    const LONG_PTR wanted = on ? style | bit : style & ~static_cast<LONG_PTR>(bit);
    if (wanted != style) {
        ::SetWindowLongPtrW(native, GWL_STYLE, wanted);
    }
}

// This does what the dialog manager does as a dialog starts, once its
// controls exist: it hides the focus rectangles unless the last input came
// from the keyboard or the user's setting always shows them.
void hideKeyboardCuesAsADialogStarts(HWND window) {
    BOOL alwaysShown = FALSE;
    ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0);
    if (!alwaysShown) {
        ::SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
    }
}

}  // namespace

CheckValue fromNativeCheck(LRESULT state) { return fromNative(kCheckStates, state, kUnchecked); }

FormWindow::FormWindow(FormSession& session) : session_(session), controls_(session.form()) {
    const ATOM windowClass = registerWindowClass(&FormWindow::windowProc);
    // The window is made at its final size for the density it will most
    // likely have. layOut then sets the font and the client area at the
    // density it has, before any control exists, so that every control is
    // made in place with its font and Tab stop and nothing is laid out twice.
    // It is made on the monitor it opens on, so that it has that monitor's
    // density from the start.
    const SIZE size = windowSize(session_.form(), systemDpi());
    const POINT corner = firstCorner(size);
    // windowProc stores this in the window's user data as the window is made.
    const HWND window = checked(
        ::CreateWindowExW(0, MAKEINTATOM(windowClass), widen(session_.form().title).c_str(),
                          windowStyle(session_.form().decorations), corner.x, corner.y, size.cx,
                          size.cy, nullptr, nullptr, ::GetModuleHandleW(nullptr), this),
        "could not create the window");
    window_.reset(window);
    layOut(dpiForWindow(window));
    placeFirst(window);
    for (std::size_t row = 0; row < session_.form().controls.size(); ++row) {
        createControl(row);
    }
    hideKeyboardCuesAsADialogStarts(window);
    mirrorStates(session_.controls(),
                 [this](std::size_t row, ShownState shown) { showState(row, shown); });
}

FormWindow::~FormWindow() { mirrorStates(session_.controls(), nullptr); }

RECT FormWindow::placement(std::string_view name) const {
    const PixelRect place =
        rectInForm(session_.form(), session_.controls().control(name), static_cast<int>(dpi_));
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void FormWindow::show() {
    ::ShowWindow(window_.get(), SW_SHOW);  // Activation gives the first Tab stop the focus.
    ::UpdateWindow(window_.get());
}

void FormWindow::keepFocusAcrossActivation(bool active) {
    if (!active) {
        focusWhenInactive_ = focusedControl();
        return;
    }
    const std::string_view focus = focusOnActivation(session_.controls(), focusWhenInactive_);
    ::SetFocus(focus.empty() ? window_.get() : control(focus));
}

bool FormWindow::handleDialogKeys(MSG& message) {
    // With Alt held, or for F10, Windows makes a key a system key.
    const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool keyUp = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if ((keyDown || keyUp) &&
        (message.hwnd == window_.get() || ::IsChild(window_.get(), message.hwnd))) {
        const KeyPress press{fromNative(kKeys, message.wParam, Key::Other),
                             heldOf(kModifiers, [](int key) { return ::GetKeyState(key) < 0; }),
                             keyUp};
        // Windows' own keys reach it through the default window procedure:
        // the window menu on Alt+Space, the close on Alt+F4.
        if (isWithheld(session_.userKey(*this, press), WindowSystemKeys::PassedThrough)) {
            return true;
        }
    }
    return ::IsDialogMessageW(window_.get(), &message);
}

std::string_view FormWindow::focusedControl() const { return controls_.nameOf(::GetFocus()); }

void FormWindow::moveFocus(std::string_view name) {
    // Every control shows its focus from now on, as the dialog manager has
    // it after a Tab or an arrow.
    ::SendMessageW(window_.get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    ::SetFocus(control(name));
}

void FormWindow::showPressed(std::string_view name, bool pressed) {
    ::SendMessageW(control(name), BM_SETSTATE, pressed, 0);
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->window_) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing may unwind into Windows' own code: a failure ends the program
    // with its report, through the session.
    LRESULT result = 0;
    self->session_.guarded([&] { result = self->handle(message, wParam, lParam); });
    return result;
}

LRESULT CALLBACK FormWindow::controlProc(HWND native, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(native, GWLP_USERDATA));
    const bool release = message == WM_LBUTTONUP;
    const bool wasReleasing = window->userReleasing_;
    window->userReleasing_ = wasReleasing || release;
    const LRESULT result = ::CallWindowProcW(window->buttonProc_, native, message, wParam, lParam);
    window->userReleasing_ = wasReleasing;
    if (message == WM_SETFOCUS) {
        window->session_.guarded(
            [&] { window->showEnterButton(window->controls_.nameOf(native)); });
    }
    return result;
}

LRESULT CALLBACK FormWindow::frameProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(box, GWLP_USERDATA));
    LRESULT result = 0;
    window->session_.guarded([&] {
        result = groupBoxMessage(box, message, wParam, lParam, window->buttonProc_,
                                 [&] { return window->placesAfter(box); });
    });
    return result;
}

void FormWindow::showEnterButton(std::string_view focused) {
    // BS_DEFPUSHBUTTON moves with the focus, as the dialog manager moves it.
    toolkit::showEnterButton(session_.controls(), focused, [this](std::size_t row, bool isDefault) {
        const HWND button = controls_.at(row);
        const DWORD wanted = pushButtonStyle(isDefault);
        if ((static_cast<DWORD>(::GetWindowLongPtrW(button, GWL_STYLE)) & BS_TYPEMASK) != wanted) {
            ::SendMessageW(button, BM_SETSTYLE, wanted, TRUE);
        }
    });
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_.get();
    switch (message) {
    case WM_COMMAND:
        onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    case kDpiChanged: {
        // The suggested rectangle has the frame at the new density; layOut
        // then corrects the size to what the client area needs.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window, nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(HIWORD(wParam));
        ::InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        keepFocusAcrossActivation(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        session_.windowClosed();
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void FormWindow::createControl(std::size_t row) {
    const FormDescription& form = session_.form();
    const ControlDescription& control = form.controls[row];
    const DWORD style = WS_CHILD | WS_VISIBLE | buttonStyle(control, session_.controls()) |
                        (startsGroup(form, row) ? WS_GROUP : 0) |
                        (isTabStop(session_.controls(), control) ? WS_TABSTOP : 0);
    const PixelRect place = rectInForm(form, control, static_cast<int>(dpi_));
    const HWND native =
        checked(::CreateWindowExW(0, WC_BUTTONW, widen(control.caption).c_str(), style, place.left,
                                  place.top, place.width, place.height, window_.get(),
                                  reinterpret_cast<HMENU>(kFirstControlId + row),
                                  ::GetModuleHandleW(nullptr), nullptr),
                "could not create the control ", control.name);
    controls_.add(native);
    // The control is not shown yet, so there is nothing to redraw.
    ::SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // The controls' messages go through procedures of ours in front of the
    // button class's, not through comctl32's subclass chain: that looks the
    // chain up in a window property on every message, over 500 of them before
    // the window is painted.
    const bool frame = control.kind == ControlKind::Frame;
    if (frame) {
        drawClassic(native);
    }
    ::SetWindowLongPtrW(native, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const auto procedure = frame ? &FormWindow::frameProc : &FormWindow::controlProc;
    buttonProc_ = reinterpret_cast<WNDPROC>(
        checked(::SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)),
                "could not follow the control ", control.name));
}

std::vector<RECT> FormWindow::placesAfter(HWND box) const {
    // The places come from the description, as the controls were laid out,
    // without asking the system for each window's rectangle on every paint.
    const FormDescription& form = session_.form();
    const int dpi = static_cast<int>(dpi_);
    std::size_t row = 0;
    while (controls_.at(row) != box) {
        ++row;
    }
    const PixelRect own = rectInForm(form, form.controls[row], dpi);
    std::vector<RECT> places;
    for (++row; row < controls_.size(); ++row) {
        const PixelRect place = rectInForm(form, form.controls[row], dpi);
        const int left = place.left - own.left;
        const int top = place.top - own.top;
        places.push_back({left, top, left + place.width, top + place.height});
    }
    return places;
}

void FormWindow::layOut(UINT windowDpi) {
    const UINT dpi = formDpi(windowDpi);
    font_ = makeFont(session_.form().font, dpi);
    dpi_ = dpi;
    const FormDescription& form = session_.form();
    for (std::size_t row = 0; row < controls_.size(); ++row) {
        const PixelRect place = rectInForm(form, form.controls[row], static_cast<int>(dpi));
        ::SetWindowPos(controls_.at(row), nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(controls_.at(row), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    }
    // The window's size was reckoned for another density, or for a frame of
    // another thickness: Windows 10 gives a per-monitor aware window its
    // screen's density from the start, which may not be the system's. What
    // the client area came to corrects it.
    RECT client;
    RECT outer;
    ::GetClientRect(window_.get(), &client);
    ::GetWindowRect(window_.get(), &outer);
    const PixelSize size = outerSizeFitting(form, static_cast<int>(dpi),
                                            {outer.right - outer.left, outer.bottom - outer.top},
                                            {client.right, client.bottom});
    ::SetWindowPos(window_.get(), nullptr, 0, 0, size.width, size.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::onCommand(HWND from, int code) {
    const std::string_view name = controls_.nameOf(from);
    // Windows reports a click when an unselected option merely receives the
    // focus; only a release of the mouse button is the user's (the session
    // clicks for Space itself).
    if (code == BN_CLICKED && !name.empty() &&
        (userReleasing_ || session_.controls().control(name).kind != ControlKind::OptionButton)) {
        session_.userClick(name);
    }
}

void FormWindow::showState(std::size_t row, ShownState shown) {
    const HWND native = controls_.at(row);
    // The check is sent only when it changes: on some systems it also rewrites a
    // radio button's style, which a window being made must not see.
    const WPARAM check = toNative(kCheckStates, shown.value);
    if (static_cast<WPARAM>(::SendMessageW(native, BM_GETCHECK, 0, 0)) != check) {
        ::SendMessageW(native, BM_SETCHECK, check, 0);
    }
    // The styles follow the check, which moves a radio button's Tab stop on
    // some systems: they tell the rest of the system (the dialog manager,
    // accessibility tools) where the core's Tab stops are.
    setStyleBit(native, WS_TABSTOP, shown.tabStop);
}

}  // namespace toolkit::win32
