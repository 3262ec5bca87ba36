#include "dialog/form1.h"
#include "support/dialog_driver.h"
#include "toolkit/navigation.h"
#include "toolkit/placement.h"

namespace testing_support {
namespace {

// Form1 with no window at all: the driver keeps the focus as a backend
// would and passes every key to the core as it came, so the runs table
// checks the core's own decisions before any toolkit shows them.
class CoreDialogDriver final : public DialogDriver, private toolkit::FocusSite {
public:
    void start() override {
        session().raiseLoad();
        shown_ = !session().ended();
        focus_ = shown_ ? std::string(toolkit::firstTabStop(session().controls())) : "";
    }
    bool shown() override { return shown_; }
    void click(std::string_view name) override {
        focus_ = name;
        session().userClick(name);
    }
    void focus(std::string_view name) override { focus_ = name; }

    void keyDown(UserKey key, toolkit::Modifiers held) override { send(key, held, false); }
    void keyUp(UserKey key, toolkit::Modifiers held) override { send(key, held, true); }
    // As Qt passes a repeat on: the key seems to come up and go down again.
    void keyRepeat(UserKey key) override {
        session().userKey(*this, {coreKey(key), toolkit::Modifiers::None, true, true});
        keyDown(key, toolkit::Modifiers::None);
    }

    std::string focused() override { return focus_.empty() ? "(none)" : focus_; }

    // What the core has every backend draw.
    std::vector<std::string> drawnAsDefault() override {
        std::vector<std::string> buttons;
        toolkit::showEnterButton(session().controls(), focus_,
                                 [&](std::size_t row, bool isDefault) {
                                     if (isDefault) {
                                         buttons.emplace_back(session().form().controls[row].name);
                                     }
                                 });
        return buttons;
    }
    std::optional<WindowPicture> picture() override { return std::nullopt; }
    toolkit::PixelRect pictured(std::string_view name) override {
        return toolkit::rectInForm(session().form(), toolkit::controlNamed(session().form(), name),
                                   96);
    }
    void closeByWindowSystem() override { session().windowClosed(); }
    toolkit::FormSession& session() override { return form_.session(); }

private:
    std::string_view focusedControl() const override { return focus_; }
    void moveFocus(std::string_view name) override { focus_ = name; }
    // The core's driver draws nothing.
    void showPressed(std::string_view, bool) override {}

    void send(UserKey key, toolkit::Modifiers held, bool released) {
        const toolkit::Modifiers withShift =
            key == UserKey::BackTab ? held | toolkit::Modifiers::Shift : held;
        session().userKey(*this, {coreKey(key), withShift, released});
    }

    static toolkit::Key coreKey(UserKey key) {
        switch (key) {
        case UserKey::Tab:
            return toolkit::Key::Tab;
        case UserKey::BackTab:
            return toolkit::Key::Backtab;
        case UserKey::Return:
        case UserKey::KeypadEnter:
            return toolkit::Key::Enter;
        case UserKey::Escape:
            return toolkit::Key::Escape;
        case UserKey::Up:
            return toolkit::Key::Up;
        case UserKey::Down:
            return toolkit::Key::Down;
        case UserKey::Left:
            return toolkit::Key::Left;
        case UserKey::Right:
            return toolkit::Key::Right;
        case UserKey::Space:
            return toolkit::Key::Space;
        }
        return toolkit::Key::Other;
    }

    dialog::Form1 form_;
    bool shown_ = false;
    std::string focus_;
};

}  // namespace

std::unique_ptr<DialogDriver> makeDialogDriver() { return std::make_unique<CoreDialogDriver>(); }

}  // namespace testing_support
