#include "support/dialog_driver.h"
#include "win32/win32_dialog.h"

namespace testing_support {
namespace {

class Win32DialogDriver final : public DialogDriver {
public:
    void start() override { dialog_.start(); }
    bool shown() override { return ::IsWindowVisible(dialog_.window().handle()); }
    void click(std::string_view name) override { dialog_.click(name); }
    void focus(std::string_view name) override { dialog_.focus(name); }
    void keyDown(UserKey key, toolkit::Modifiers held) override {
        dialog_.down(keystroke(key, held));
    }
    void keyUp(UserKey key, toolkit::Modifiers held) override { dialog_.up(keystroke(key, held)); }
    // Windows repeats the press of a held key alone.
    void keyRepeat(UserKey key) override {
        dialog_.down(keystroke(key, toolkit::Modifiers::None), true);
    }
    std::string focused() override { return dialog_.focused(); }

    std::vector<std::string> drawnAsDefault() override {
        std::vector<std::string> buttons;
        for (const toolkit::ControlDescription& control : session().form().controls) {
            const HWND native = dialog_.control(control.name);
            if (native &&
                (::GetWindowLongPtrW(native, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                buttons.emplace_back(control.name);
            }
        }
        return buttons;
    }

    // What the window shows on the screen, once every pending paint is done.
    std::optional<WindowPicture> picture() override {
        const HWND window = dialog_.window().handle();
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client;
        ::GetClientRect(window, &client);
        const HDC shown = ::GetDC(window);
        const HDC copy = ::CreateCompatibleDC(shown);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(shown, client.right, client.bottom);
        const HGDIOBJ previous = ::SelectObject(copy, bitmap);
        ::BitBlt(copy, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
        WindowPicture picture{client.right, client.bottom, {}};
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                const COLORREF colour = ::GetPixel(copy, x, y);
                picture.pixels.push_back(GetRValue(colour) << 16 | GetGValue(colour) << 8 |
                                         GetBValue(colour));
            }
        }
        ::SelectObject(copy, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(copy);
        ::ReleaseDC(window, shown);
        return picture;
    }

    // A window told to hide its focus that still says it shows it keeps no
    // UI state at all.
    std::optional<std::string> systemFocusMark() override {
        return "Win32 keeps the system's dotted focus rectangle, which follows the user's "
               "focus-border setting";
    }

    std::optional<std::string> focusFramedFromTheStart() override {
        const HWND window = dialog_.window().handle();
        const LRESULT before = ::SendMessageW(window, WM_QUERYUISTATE, 0, 0);
        ::SendMessageW(window, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
        const bool kept = (::SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
        ::SendMessageW(window, WM_UPDATEUISTATE,
                       MAKEWPARAM((before & UISF_HIDEFOCUS) ? UIS_SET : UIS_CLEAR, UISF_HIDEFOCUS),
                       0);
        if (kept) {
            return std::nullopt;
        }
        return "this system keeps no UI state (wine 8 does not): its controls draw their focus "
               "always";
    }

    toolkit::PixelRect pictured(std::string_view name) override {
        const RECT place = dialog_.window().placement(name);
        return {place.left, place.top, place.right - place.left, place.bottom - place.top};
    }

    void closeByWindowSystem() override {
        ::SendMessageW(dialog_.window().handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        pumpMessages(dialog_.window());
    }

    toolkit::FormSession& session() override { return dialog_.session(); }

private:
    static Keystroke keystroke(UserKey key, toolkit::Modifiers held) {
        Keystroke keystroke = keystrokeOf(
            virtualKey(key), key == UserKey::BackTab ? held | toolkit::Modifiers::Shift : held);
        keystroke.extended = key == UserKey::KeypadEnter;
        return keystroke;
    }

    static UINT virtualKey(UserKey key) {
        switch (key) {
        case UserKey::Tab:
        case UserKey::BackTab:
            return VK_TAB;
        case UserKey::Space:
            return VK_SPACE;
        case UserKey::Return:
        case UserKey::KeypadEnter:
            return VK_RETURN;
        case UserKey::Escape:
            return VK_ESCAPE;
        case UserKey::Up:
            return VK_UP;
        case UserKey::Down:
            return VK_DOWN;
        case UserKey::Left:
            return VK_LEFT;
        case UserKey::Right:
            return VK_RIGHT;
        }
        return 0;
    }

    Win32Dialog dialog_;
};

}  // namespace

std::unique_ptr<DialogDriver> makeDialogDriver() { return std::make_unique<Win32DialogDriver>(); }

}  // namespace testing_support
