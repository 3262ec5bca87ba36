#include <QCheckBox>

#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "support/qt_dialog.h"
#include "toolkit/form_session.h"
#include "toolkit/qt/form_window.h"

namespace testing_support {
namespace {

// The Qt window: clicks go to the real widgets, and states are read from
// what the widgets show.
class QtDriver final : public ControlDriver {
public:
    QtDriver() { window_.show(); }

    toolkit::ControlStates& program() override { return session_.controls(); }
    void userClick(std::string_view name) override { clickOn(window_, session_.form(), name); }
    bool shownOption(std::string_view name) override { return window_.button(name)->isChecked(); }
    toolkit::CheckValue shownCheck(std::string_view name) override {
        return toolkit::qt::fromQtCheckState(
            static_cast<QCheckBox*>(window_.button(name))->checkState());
    }

private:
    toolkit::FormSession session_{fixtureForm(), handlers_};
    toolkit::qt::FormWindow window_{session_, [] {}};
};

}  // namespace

std::unique_ptr<ControlDriver> makeControlDriver() { return std::make_unique<QtDriver>(); }

}  // namespace testing_support
