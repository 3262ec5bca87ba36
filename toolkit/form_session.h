#pragma once

#include <string>
#include <string_view>

#include "toolkit/control_states.h"
#include "toolkit/form_description.h"

namespace toolkit {

// The events a form handles. A handler may throw: the session catches it,
// keeps the report and ends the program.
class FormEvents {
public:
    virtual void load() = 0;                              // before the window is first shown
    virtual void buttonClicked(std::string_view name) = 0;  // a push button

protected:
    ~FormEvents() = default;
};

// One run of a form, whatever toolkit shows it: its control states, the
// dispatch of events to its handlers, and how the program ended. Backends feed
// it the platform's events and stop once it has ended.
class FormSession {
public:
    FormSession(const FormDescription& form, FormEvents& events);

    const FormDescription& form() const { return controls_.form(); }
    ControlStates& controls() { return controls_; }
    const ControlStates& controls() const { return controls_; }

    // Events from the platform; all are ignored once the program has ended.
    void raiseLoad();
    void userClick(std::string_view name);  // an option, check box or push button
    void windowClosed();                    // closed by the window system

    // Ends the program at once, successfully.
    void end();

    bool ended() const { return ended_; }
    int exitStatus() const { return failure_.empty() ? 0 : 1; }
    // What failed, in plain words; empty unless a handler failed.
    const std::string& failure() const { return failure_; }

private:
    template <typename Event>
    void dispatch(Event&& event);

    ControlStates controls_;
    FormEvents& events_;
    bool ended_ = false;
    std::string failure_;
};

// Shows the session's form with the linked window toolkit, raises its load
// event and handles events until the program ends. A failure is reported in a
// message box and on stderr. Returns the program's exit status.
int runForm(FormSession& session);

}  // namespace toolkit
