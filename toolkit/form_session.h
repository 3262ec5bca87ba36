#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control_states.h"
#include "toolkit/form_description.h"
#include "toolkit/navigation.h"

namespace toolkit {

// The events a form handles. A handler may throw: the session catches it,
// keeps the report and ends the program.
class FormEvents {
public:
    virtual void load() = 0;                                // before the window is first shown
    virtual void buttonClicked(std::string_view name) = 0;  // a push button

protected:
    ~FormEvents() = default;
};

// Where a backend's focus is, by the description's names.
class FocusSite {
public:
    virtual std::string_view focusedControl() const = 0;  // empty: none of the form's
    // A key moved the focus (Tab, Back-Tab, an arrow): the control shows
    // that it has the focus, as it would after a Tab in any dialog of the
    // platform.
    virtual void moveFocus(std::string_view name) = 0;
    // Space is held on the control (or no longer is): it looks pushed in, as
    // a platform's own control looks while Space is down on it.
    virtual void showPressed(std::string_view name, bool pressed) = 0;

protected:
    ~FocusSite() = default;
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
    // One of the dialog's keys with the focus on the named control (empty:
    // none). Performs the click it stands for and returns where the focus
    // goes (empty: it stays).
    std::string_view performKey(std::string_view focused, NavigationKey key);
    // A key press or release as the backend saw it, in the window whose
    // focus the site holds: performs what it means there and moves the
    // focus. Space acts as a platform's controls have it act: its press
    // shows the focused control pushed in, and its release clicks it if the
    // focus is still there. Returns whose the key is, from which the backend
    // learns whether to keep it from its toolkit (isWithheld).
    KeyOwner userKey(FocusSite& site, KeyPress press);
    void windowClosed();  // closed by the window system

    // Ends the program at once, successfully.
    void end();

    // Runs the backend's own work (building the window, its event loop, a
    // callback from the toolkit): whatever it throws ends the program with
    // its report instead of reaching the toolkit. Runs even once ended, so a
    // window can still be taken down.
    template <typename Work>
    void guarded(Work&& work) noexcept;

    bool ended() const { return ended_; }
    int exitStatus() const { return failure_ ? 1 : 0; }
    // What failed, in plain words; none unless something failed.
    const std::optional<std::string>& failure() const { return failure_; }
    // The report's text on one line, which is never empty.
    std::string reportText() const;
    // The same report as the error box shows it, in sentences.
    std::string boxText() const;

private:
    template <typename Event>
    void dispatch(Event&& event);
    void pressKey(FocusSite& site, NavigationKey key);
    void releaseSpace(FocusSite& site);
    // Shows the named control pushed in (empty: none), and the one that was
    // no longer.
    void holdSpaceOn(FocusSite& site, std::string_view name);
    void fail(std::exception_ptr error) noexcept;

    ControlStates controls_;
    FormEvents& events_;
    bool ended_ = false;
    std::optional<std::string> failure_;
    std::vector<std::string> failureClauses_;  // a toolkit::Report's, or none
    std::string_view spaceHeldOn_;             // the control Space went down on; empty: none
};

template <typename Work>
void FormSession::guarded(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        fail(std::current_exception());
    }
}

}  // namespace toolkit
