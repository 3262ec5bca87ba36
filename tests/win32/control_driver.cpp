#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "toolkit/form_session.h"
#include "toolkit/win32/form_window.h"
#include "win32/win32_dialog.h"

namespace testing_support {
namespace {

// The Win32 window: clicks are mouse messages to the native controls, and
// states are read back from what the controls show.
class Win32Driver final : public ControlDriver {
public:
    Win32Driver() { window_.show(); }

    toolkit::ControlStates& program() override { return session_.controls(); }
    void userClick(std::string_view name) override {
        clickOn(window_, session_.form(), name);
        pumpMessages(window_);
    }
    bool shownOption(std::string_view name) override { return shown(name) == BST_CHECKED; }
    toolkit::CheckValue shownCheck(std::string_view name) override {
        return toolkit::win32::fromNativeCheck(shown(name));
    }

private:
    LRESULT shown(std::string_view name) {
        return ::SendMessageW(window_.control(name), BM_GETCHECK, 0, 0);
    }

    toolkit::FormSession session_{fixtureForm(), handlers_};
    toolkit::win32::FormWindow window_{session_};
};

}  // namespace

std::unique_ptr<ControlDriver> makeControlDriver() { return std::make_unique<Win32Driver>(); }

}  // namespace testing_support
