#include "toolkit/win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "toolkit/win32/dpi.h"
#include "toolkit/win32/text.h"

namespace toolkit::win32 {
namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// A frame's caption starts where its first control does, with a little of
// the frame's line cleared on either side.
constexpr int kCaptionIndentTwips = 120;
constexpr int kCaptionPaddingTwips = 30;
// The dialog font: 8 points of 20 twips.
constexpr int kFontSizeTwips = 160;
constexpr const wchar_t* kFontFace = L"MS Shell Dlg 2";

[[noreturn]] void failWithLastError(const std::string& what) {
    throw std::runtime_error(what + " (Windows error " + std::to_string(::GetLastError()) + ")");
}

ATOM registerWindowClass(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"VardelFormWindow";
        return ::RegisterClassExW(&windowClass);
    }();
    if (atom == 0) {
        failWithLastError("could not register the window class");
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

bool isArrowKey(const MSG& message) {
    return message.message == WM_KEYDOWN && (message.wParam == VK_LEFT || message.wParam == VK_RIGHT ||
                                             message.wParam == VK_UP || message.wParam == VK_DOWN);
}

}  // namespace

int twipsToPixels(int twips, UINT dpi) { return ::MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch); }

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
    // windowProc stores this in the window's user data as the window is made.
    ::CreateWindowExW(0, MAKEINTATOM(windowClass), widen(session_.form().title).c_str(), kWindowStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window_) {
        failWithLastError("could not create the window");
    }
    createControls();
    layOut(dpiForWindow(window_));
    session_.controls().setChangeListener([this](const ControlDescription& control) { showState(control); });
    applyTabStops();
}

FormWindow::~FormWindow() {
    session_.controls().setChangeListener(nullptr);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
    if (font_) {
        ::DeleteObject(font_);
    }
}

HWND FormWindow::control(std::string_view name) const {
    return controls_.at(indexOf(session_.controls().control(name)));
}

RECT FormWindow::placement(std::string_view name) const {
    const ControlDescription& control = session_.controls().control(name);
    const TwipsPoint origin = originInForm(session_.form(), control);
    const int x = twipsToPixels(origin.left, dpi_);
    const int y = twipsToPixels(origin.top, dpi_);
    return {x, y, x + twipsToPixels(control.width, dpi_), y + twipsToPixels(control.height, dpi_)};
}

void FormWindow::show() {
    ::ShowWindow(window_, SW_SHOW);  // activating it gives the first Tab stop the focus
    ::UpdateWindow(window_);
}

void FormWindow::keepFocusAcrossActivation(bool active) {
    // As a dialog box does: the control that had the focus gets it back.
    if (!active) {
        const HWND focus = ::GetFocus();
        focusWhenInactive_ = ::IsChild(window_, focus) ? focus : nullptr;
        return;
    }
    ::SetFocus(focusWhenInactive_ ? focusWhenInactive_ : ::GetNextDlgTabItem(window_, nullptr, FALSE));
}

bool FormWindow::handleDialogKeys(MSG& message) {
    if (isArrowKey(message)) {
        if (const ControlDescription* option = described(message.hwnd);
            option && option->kind == ControlKind::OptionButton) {
            moveWithinGroup(*option, message.wParam == VK_DOWN || message.wParam == VK_RIGHT);
            return true;
        }
    }
    return ::IsDialogMessageW(window_, &message);
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing may unwind into Windows' own code: what the session's dispatch
    // does not catch stops here and ends the program with its report.
    try {
        return self->handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        self->failure_ = error.what();
    } catch (...) {
        self->failure_ = "an unknown error occurred in the window";
    }
    return 0;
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
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return MAKELRESULT(kFirstControlId + indexOf(session_.controls().control(session_.form().defaultButton)),
                           DC_HASDEFID);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window_, &paint);
        paintFrames(dc);
        ::EndPaint(window_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(window_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        paintFrames(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        layOut(HIWORD(wParam));
        ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(window_, nullptr, TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        keepFocusAcrossActivation(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        session_.windowClosed();
        return 0;
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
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
        // own, so arrows move only within an option group.
        const bool isOption = control.kind == ControlKind::OptionButton;
        const bool startsGroup = !isOption || !previousWasOption || previousContainer != control.container;
        const DWORD style = WS_CHILD | WS_VISIBLE | buttonStyle(control, form) | (startsGroup ? WS_GROUP : 0);
        const HWND native = ::CreateWindowExW(0, WC_BUTTONW, widen(control.caption).c_str(), style, 0, 0, 0, 0,
                                              window_, reinterpret_cast<HMENU>(kFirstControlId + i),
                                              ::GetModuleHandleW(nullptr), nullptr);
        if (!native) {
            failWithLastError("could not create the control " + std::string(control.name));
        }
        if (isOption) {
            ::SetWindowSubclass(native, &FormWindow::optionProc, 0, reinterpret_cast<DWORD_PTR>(this));
        }
        controls_.push_back(native);
        previousWasOption = isOption;
        previousContainer = control.container;
    }
}

void FormWindow::layOut(UINT dpi) {
    dpi_ = dpi;
    const HFONT previousFont = font_;
    font_ = ::CreateFontW(-twipsToPixels(kFontSizeTwips, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    const FormDescription& form = session_.form();
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (const HWND native = controls_[i]) {
            const RECT place = placement(form.controls[i].name);
            ::SetWindowPos(native, nullptr, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        }
    }
    if (previousFont) {
        ::DeleteObject(previousFont);
    }
    resizeClient(twipsToPixels(form.clientWidth, dpi_), twipsToPixels(form.clientHeight, dpi_));
}

void FormWindow::resizeClient(int width, int height) {
    RECT frame{0, 0, width, height};
    adjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi_);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The system may draw the border at another density than asked for
    // (wine keeps its own); what the client area came to corrects it.
    RECT client;
    ::GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height) {
        ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                       frame.bottom - frame.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::paintFrames(HDC dc) const {
    const HGDIOBJ previousFont = ::SelectObject(dc, font_);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const int indent = twipsToPixels(kCaptionIndentTwips, dpi_);
    const int padding = twipsToPixels(kCaptionPaddingTwips, dpi_);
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

void FormWindow::onCommand(int id, int code) {
    const FormDescription& form = session_.form();
    if (id == IDCANCEL) {  // Escape, from the dialog manager
        session_.userClick(form.cancelButton);
        return;
    }
    const int index = id - kFirstControlId;
    if (code != BN_CLICKED || index < 0 || index >= static_cast<int>(form.controls.size())) {
        return;
    }
    const ControlDescription& control = form.controls[static_cast<std::size_t>(index)];
    // Windows reports a click when an unselected option merely receives the
    // focus; only a release of the mouse button or of Space is the user's.
    if (control.kind == ControlKind::OptionButton && !userReleasing_) {
        return;
    }
    session_.userClick(control.name);
}

void FormWindow::moveWithinGroup(const ControlDescription& from, bool forward) {
    // The dialog manager would follow the Tab order, which in "Textures"
    // runs bottom to top; arrows follow the screen, as on Linux.
    std::vector<const ControlDescription*> group;
    for (const ControlDescription& control : session_.form().controls) {
        if (control.kind == ControlKind::OptionButton && control.container == from.container) {
            group.push_back(&control);
        }
    }
    std::sort(group.begin(), group.end(), [](const ControlDescription* a, const ControlDescription* b) {
        return std::pair(a->top, a->left) < std::pair(b->top, b->left);
    });
    const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), &from) - group.begin());
    const ControlDescription& to = *group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
    // An arrow from the selected option selects the next one; from an
    // unselected one it only moves the focus.
    const bool selected = session_.controls().optionValue(from.name);
    ::SetFocus(controls_.at(indexOf(to)));
    if (selected) {
        session_.userClick(to.name);
    }
}

void FormWindow::showState(const ControlDescription& control) {
    const ControlStates& states = session_.controls();
    const HWND native = controls_.at(indexOf(control));
    if (control.kind == ControlKind::OptionButton) {
        ::SendMessageW(native, BM_SETCHECK, states.optionValue(control.name) ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (control.kind == ControlKind::CheckBox) {
        ::SendMessageW(native, BM_SETCHECK, toNativeCheck(states.checkValue(control.name)), 0);
    }
    // BM_SETCHECK moves a radio button's Tab stop on some systems.
    applyTabStops();
}

void FormWindow::applyTabStops() {
    const FormDescription& form = session_.form();
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        if (const HWND native = controls_[i]) {
            const LONG_PTR style = ::GetWindowLongPtrW(native, GWL_STYLE);
            ::SetWindowLongPtrW(native, GWL_STYLE,
                                isTabStop(form.controls[i]) ? style | WS_TABSTOP : style & ~WS_TABSTOP);
        }
    }
}

bool FormWindow::isTabStop(const ControlDescription& control) const {
    return control.kind != ControlKind::OptionButton || session_.controls().tabStopOf(control.container) == control.name;
}

std::size_t FormWindow::indexOf(const ControlDescription& control) const {
    return static_cast<std::size_t>(&control - session_.form().controls.data());
}

const ControlDescription* FormWindow::described(HWND control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (control && controls_[i] == control) {
            return &session_.form().controls[i];
        }
    }
    return nullptr;
}

}  // namespace toolkit::win32
