#include "dialog/form1.h"
#include "support/dialog_driver.h"
#include "toolkit/navigation.h"

namespace testing_support {
namespace {

// Form1 with no window at all: the driver keeps the focus as a backend
// would and passes every key to the core, so the runs table checks the
// core's own decisions before any toolkit shows them.
class CoreDialogDriver final : public DialogDriver {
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

    void key(UserKey key) override {
        if (key == UserKey::Space) {
            session().userClick(focus_);
            return;
        }
        const std::string_view next = session().userKey(focus_, navigationKey(key));
        if (!next.empty()) {
            focus_ = next;
        }
    }

    std::string focused() override { return focus_.empty() ? "(none)" : focus_; }
    void closeByWindowSystem() override { session().windowClosed(); }
    toolkit::FormSession& session() override { return form_.session(); }

private:
    static toolkit::NavigationKey navigationKey(UserKey key) {
        switch (key) {
        case UserKey::BackTab:
            return toolkit::NavigationKey::BackTab;
        case UserKey::Return:
            return toolkit::NavigationKey::Enter;
        case UserKey::Escape:
            return toolkit::NavigationKey::Escape;
        case UserKey::Up:
            return toolkit::NavigationKey::Up;
        case UserKey::Down:
            return toolkit::NavigationKey::Down;
        case UserKey::Left:
            return toolkit::NavigationKey::Left;
        case UserKey::Right:
            return toolkit::NavigationKey::Right;
        case UserKey::Tab:
        case UserKey::Space:
            break;
        }
        return toolkit::NavigationKey::Tab;
    }

    dialog::Form1 form_;
    bool shown_ = false;
    std::string focus_;
};

}  // namespace

std::unique_ptr<DialogDriver> makeDialogDriver() { return std::make_unique<CoreDialogDriver>(); }

}  // namespace testing_support
