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
    void key(UserKey key, toolkit::Modifiers held) override {
        Keystroke keystroke =
            keystrokeOf(virtualKey(key), key == UserKey::BackTab ? held | toolkit::Modifiers::Shift : held);
        keystroke.extended = key == UserKey::KeypadEnter;
        dialog_.press(keystroke);
    }
    std::string focused() override { return dialog_.focused(); }

    std::vector<std::string> drawnAsDefault() override {
        std::vector<std::string> buttons;
        for (const toolkit::ControlDescription& control : session().form().controls) {
            const HWND native = dialog_.control(control.name);
            if (native && (::GetWindowLongPtrW(native, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                buttons.emplace_back(control.name);
            }
        }
        return buttons;
    }

    void closeByWindowSystem() override {
        ::SendMessageW(dialog_.window().handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        pumpMessages(dialog_.window());
    }

    toolkit::FormSession& session() override { return dialog_.session(); }

private:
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
