#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "toolkit/form_session.h"

namespace testing_support {
namespace {

// The control-state core on its own: what it holds is what is "shown".
class CoreDriver final : public ControlDriver {
public:
    toolkit::ControlStates& program() override { return session_.controls(); }
    void userClick(std::string_view name) override { session_.userClick(name); }
    bool shownOption(std::string_view name) override {
        return session_.controls().optionValue(name);
    }
    toolkit::CheckValue shownCheck(std::string_view name) override {
        return session_.controls().checkValue(name);
    }

private:
    toolkit::FormSession session_{fixtureForm(), handlers_};
};

}  // namespace

std::unique_ptr<ControlDriver> makeControlDriver() { return std::make_unique<CoreDriver>(); }

}  // namespace testing_support
