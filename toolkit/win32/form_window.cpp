#include "toolkit/win32/form_window.h"

#include <commctrl.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/win32/dpi.h"
#include "toolkit/win32/text.h"

namespace toolkit::win32 {
namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL; WM_COMMAND names controls by handle
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// A frame's caption starts where its first control does, with a little of
// the frame's line cleared on either side.
constexpr int kCaptionIndentTwips = 120;
constexpr int kCaptionPaddingTwips = 30;
// The dialog font: 8 points of 20 twips.
constexpr int kFontSizeTwips = 160;
constexpr const wchar_t* kFontFace = L"MS Shell Dlg 2";

// The caller reads GetLastError() right after the call that failed, before
// anything (building this text included) can change it.
[[noreturn]] void failWith(DWORD error, const std::string& what) {
    throw std::runtime_error(what + " (Windows error " + std::to_string(error) + ")");
}

int pixels(int twips, UINT dpi) { return twipsToPixels(twips, static_cast<int>(dpi)); }

ATOM registerWindowClass(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));  // the program's, from its .rc
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"VardelFormWindow";
        return ::RegisterClassExW(&windowClass);
    }();
    if (atom == 0) {
        failWith(::GetLastError(), "could not register the window class");
    }
    return atom;
}

DWORD buttonStyle(const ControlDescription& control, const FormDescription& form) {
    switch (control.kind) {
    case ControlKind::OptionButton:
        return BS_RADIOBUTTON;  // the session, not the control, keeps groups exclusive
    case ControlKind::CheckBox:
        return BS_3STATE;  // shows a loaded grayed state; a click never gives it
    case ControlKind::PushButton:
        return control.name == form.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    case ControlKind::Frame:
        break;
    }
    return 0;
}

OwnedFont makeFont(UINT dpi) {
    OwnedFont font(::CreateFontW(-pixels(kFontSizeTwips, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 kFontFace));
    if (!font) {
        failWith(::GetLastError(), "could not create the dialog font");
    }
    return font;
}

bool isHeld(int virtualKey) { return ::GetKeyState(virtualKey) < 0; }

std::optional<NavigationKey> navigationKey(const MSG& message) {
    // Only the plain keys: with Ctrl they are someone else's shortcut (Alt
    // makes them system keys, which never come here).
    if (message.message != WM_KEYDOWN || isHeld(VK_CONTROL)) {
        return std::nullopt;
    }
    switch (message.wParam) {
    case VK_TAB:
        return isHeld(VK_SHIFT) ? NavigationKey::BackTab : NavigationKey::Tab;
    case VK_UP:
        return NavigationKey::Up;
    case VK_DOWN:
        return NavigationKey::Down;
    case VK_LEFT:
        return NavigationKey::Left;
    case VK_RIGHT:
        return NavigationKey::Right;
    case VK_RETURN:
        return NavigationKey::Enter;
    case VK_ESCAPE:
        return NavigationKey::Escape;
    default:
        return std::nullopt;
    }
}

}  // namespace

WPARAM toNativeCheck(CheckValue value) {
    switch (value) {
    case kChecked:
        return BST_CHECKED;
    case kGrayed:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

CheckValue fromNativeCheck(LRESULT state) {
    switch (state) {
    case BST_CHECKED:
        return kChecked;
    case BST_INDETERMINATE:
        return kGrayed;
    default:
        return kUnchecked;
    }
}

FormWindow::FormWindow(FormSession& session) : session_(session) {
    const ATOM windowClass = registerWindowClass(&FormWindow::windowProc);
    // Made at its final size for the density it will most likely have, and
    // every control made in place with its font and Tab stop: nothing is
    // laid out twice.
    const UINT expectedDpi = systemDpi();
    const SIZE size = windowSize(expectedDpi);
    // windowProc stores this in the window's user data as the window is made.
    const HWND window =
        ::CreateWindowExW(0, MAKEINTATOM(windowClass), widen(session_.form().title).c_str(), kWindowStyle,
                          CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window) {
        failWith(::GetLastError(), "could not create the window");
    }
    window_.reset(window);
    dpi_ = dpiForWindow(window);
    font_ = makeFont(dpi_);
    fitClientArea();
    createControls();
    session_.controls().setChangeListener([this](const ControlDescription& control) { showState(control); });
}

FormWindow::~FormWindow() {
    session_.controls().setChangeListener(nullptr);
    // The controls go with the window, before the font they use.
    window_.reset();
}

HWND FormWindow::control(std::string_view name) const { return controls_.at(indexOf(session_.form(), name)); }

RECT FormWindow::placement(std::string_view name) const {
    const PixelRect place = rectInForm(session_.form(), session_.controls().control(name), static_cast<int>(dpi_));
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

void FormWindow::show() {
    ::ShowWindow(window_.get(), SW_SHOW);  // activating it gives the first Tab stop the focus
    ::UpdateWindow(window_.get());
}

void FormWindow::keepFocusAcrossActivation(bool active) {
    // As a dialog box does: the control that had the focus gets it back.
    if (!active) {
        const HWND focus = ::GetFocus();
        focusWhenInactive_ = ::IsChild(window_.get(), focus) ? focus : nullptr;
        return;
    }
    const std::string_view first = firstTabStop(session_.controls());
    ::SetFocus(focusWhenInactive_ ? focusWhenInactive_ : first.empty() ? window_.get() : control(first));
}

bool FormWindow::handleDialogKeys(MSG& message) {
    if (userKey(message)) {
        return true;
    }
    return ::IsDialogMessageW(window_.get(), &message);
}

bool FormWindow::userKey(const MSG& message) {
    const std::optional<NavigationKey> key = navigationKey(message);
    if (!key || (message.hwnd != window_.get() && !::IsChild(window_.get(), message.hwnd))) {
        return false;
    }
    session_.guarded([&] {
        const std::string_view focus = session_.userKey(described(::GetFocus()), *key);
        if (!focus.empty()) {
            ::SetFocus(control(focus));
        }
    });
    return true;
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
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

LRESULT CALLBACK FormWindow::optionProc(HWND option, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(option, &FormWindow::optionProc, id);
    }
    const bool release = message == WM_LBUTTONUP || (message == WM_KEYUP && wParam == VK_SPACE);
    if (!release) {
        return ::DefSubclassProc(option, message, wParam, lParam);
    }
    auto* window = reinterpret_cast<FormWindow*>(self);
    window->userReleasing_ = true;
    const LRESULT result = ::DefSubclassProc(option, message, wParam, lParam);
    window->userReleasing_ = false;
    return result;
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_.get();
    switch (message) {
    case WM_COMMAND:
        onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window, &paint);
        paintFrames(dc);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        paintFrames(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        layOut(HIWORD(wParam));
        ::SetWindowPos(window, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void FormWindow::createControls() {
    const FormDescription& form = session_.form();
    bool previousWasOption = false;
    std::string_view previousContainer;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlDescription& control = form.controls[i];
        if (control.kind == ControlKind::Frame) {
            controls_.push_back(nullptr);
            continue;
        }
        // Each option group, and every other control, starts a group of its
        // own, as the dialog manager expects of a dialog's controls.
        const bool isOption = control.kind == ControlKind::OptionButton;
        const bool startsGroup = !isOption || !previousWasOption || previousContainer != control.container;
        const DWORD style = WS_CHILD | WS_VISIBLE | buttonStyle(control, form) | (startsGroup ? WS_GROUP : 0) |
                            (isTabStop(session_.controls(), control) ? WS_TABSTOP : 0);
        const RECT place = placement(control.name);
        const HWND native = ::CreateWindowExW(0, WC_BUTTONW, widen(control.caption).c_str(), style, place.left,
                                              place.top, place.right - place.left, place.bottom - place.top,
                                              window_.get(), reinterpret_cast<HMENU>(kFirstControlId + i),
                                              ::GetModuleHandleW(nullptr), nullptr);
        if (!native) {
            failWith(::GetLastError(), "could not create the control " + std::string(control.name));
        }
        // Not yet shown: nothing to redraw.
        ::SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (isOption) {
            ::SetWindowSubclass(native, &FormWindow::optionProc, 0, reinterpret_cast<DWORD_PTR>(this));
        }
        controls_.push_back(native);
        previousWasOption = isOption;
        previousContainer = control.container;
    }
}

void FormWindow::layOut(UINT dpi) {
    font_ = makeFont(dpi);
    dpi_ = dpi;
    const FormDescription& form = session_.form();
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (const HWND native = controls_[i]) {
            const RECT place = placement(form.controls[i].name);
            ::SetWindowPos(native, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
        }
    }
    const SIZE size = windowSize(dpi_);
    ::SetWindowPos(window_.get(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitClientArea();
}

SIZE FormWindow::windowSize(UINT dpi) const {
    const PixelRect client = clientRect(session_.form(), static_cast<int>(dpi));
    RECT frame{0, 0, client.width, client.height};
    adjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void FormWindow::fitClientArea() {
    // The system may draw the border at another density than asked for
    // (wine keeps its own), or the window may have opened on a screen of
    // another density; what the client area came to corrects it.
    const PixelRect wanted = clientRect(session_.form(), static_cast<int>(dpi_));
    RECT client;
    RECT outer;
    ::GetClientRect(window_.get(), &client);
    ::GetWindowRect(window_.get(), &outer);
    if (client.right != wanted.width || client.bottom != wanted.height) {
        ::SetWindowPos(window_.get(), nullptr, 0, 0, outer.right - outer.left + wanted.width - client.right,
                       outer.bottom - outer.top + wanted.height - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::paintFrames(HDC dc) const {
    const HGDIOBJ previousFont = ::SelectObject(dc, font_.get());
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const int indent = pixels(kCaptionIndentTwips, dpi_);
    const int padding = pixels(kCaptionPaddingTwips, dpi_);
    for (const ControlDescription& control : session_.form().controls) {
        if (control.kind != ControlKind::Frame) {
            continue;
        }
        // Filled, so a frame drawn later hides what it covers.
        RECT area = placement(control.name);
        ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
        const std::wstring caption = widen(control.caption);
        SIZE text{};
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        RECT border = area;
        border.top += text.cy / 2;
        ::DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
        const RECT cleared{area.left + indent - padding, area.top, area.left + indent + text.cx + padding,
                           area.top + text.cy};
        ::ExtTextOutW(dc, area.left + indent, area.top, ETO_OPAQUE | ETO_CLIPPED, &cleared, caption.c_str(),
                      static_cast<UINT>(caption.size()), nullptr);
    }
    ::SelectObject(dc, previousFont);
}

void FormWindow::onCommand(HWND from, int code) {
    const std::string_view name = described(from);
    if (code != BN_CLICKED || name.empty()) {
        return;
    }
    // Windows reports a click when an unselected option merely receives the
    // focus; only a release of the mouse button or of Space is the user's.
    if (session_.controls().control(name).kind == ControlKind::OptionButton && !userReleasing_) {
        return;
    }
    session_.userClick(name);
}

void FormWindow::showState(const ControlDescription& control) {
    const ControlStates& states = session_.controls();
    const HWND native = this->control(control.name);
    if (control.kind == ControlKind::OptionButton) {
        ::SendMessageW(native, BM_SETCHECK, states.optionValue(control.name) ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (control.kind == ControlKind::CheckBox) {
        ::SendMessageW(native, BM_SETCHECK, toNativeCheck(states.checkValue(control.name)), 0);
    }
    // BM_SETCHECK moves a radio button's Tab stop on some systems, and a
    // selection moves the group's own.
    if (control.kind == ControlKind::OptionButton) {
        applyTabStops(control.container);
    }
}

void FormWindow::applyTabStops(std::string_view frame) {
    // The core moves the focus on Tab; the styles say the same to the rest
    // of the system (the dialog manager, accessibility tools).
    for (const ControlDescription& control : session_.form().controls) {
        if (control.kind != ControlKind::OptionButton || control.container != frame) {
            continue;
        }
        const HWND native = this->control(control.name);
        const LONG_PTR style = ::GetWindowLongPtrW(native, GWL_STYLE);
        const LONG_PTR wanted = isTabStop(session_.controls(), control) ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        if (wanted != style) {
            ::SetWindowLongPtrW(native, GWL_STYLE, wanted);
        }
    }
}

std::string_view FormWindow::described(HWND control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (control && controls_[i] == control) {
            return session_.form().controls[i].name;
        }
    }
    return {};
}

}  // namespace toolkit::win32
