#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control_states.h"
#include "toolkit/form_session.h"

namespace testing_support {

// A form whose events do nothing, for exercising the controls alone.
class NoHandlers final : public toolkit::FormEvents {
public:
    void load() override {}
    void buttonClicked(std::string_view) override {}
};

// A form whose handlers only note which push buttons were clicked.
class RecordingHandlers final : public toolkit::FormEvents {
public:
    void load() override {}
    void buttonClicked(std::string_view name) override { clicked.emplace_back(name); }

    std::vector<std::string> clicked;
};

// The fixture form's controls as one toolkit shows them: the program sets
// states through the control-state layer, a user clicks what is on screen,
// and the states are read back from what is shown.
class ControlDriver {
public:
    virtual ~ControlDriver() = default;

    virtual toolkit::ControlStates& program() = 0;
    virtual void userClick(std::string_view name) = 0;
    virtual bool shownOption(std::string_view name) = 0;
    virtual toolkit::CheckValue shownCheck(std::string_view name) = 0;

    // The push buttons whose clicks reached the form's handler, in order.
    const std::vector<std::string>& clickedButtons() const { return handlers_.clicked; }

protected:
    RecordingHandlers handlers_;
};

// Each test program that runs the contract links one of these.
std::unique_ptr<ControlDriver> makeControlDriver();

}  // namespace testing_support
