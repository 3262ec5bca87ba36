#include "toolkit/form_session.h"

#include <exception>

namespace toolkit {

FormSession::FormSession(const FormDescription& form, FormEvents& events)
    : controls_(form), events_(events) {}

void FormSession::raiseLoad() {
    dispatch([this] { events_.load(); });
}

void FormSession::userClick(std::string_view name) {
    dispatch([this, name] {
        switch (controls_.control(name).kind) {
        case ControlKind::OptionButton:
            controls_.clickOption(name);
            break;
        case ControlKind::CheckBox:
            controls_.clickCheckBox(name);
            break;
        case ControlKind::PushButton:
            events_.buttonClicked(name);
            break;
        case ControlKind::Frame:
            break;
        }
    });
}

void FormSession::windowClosed() {
    dispatch([this] { end(); });
}

void FormSession::end() { ended_ = true; }

template <typename Event>
void FormSession::dispatch(Event&& event) {
    if (ended_) {
        return;
    }
    // The one place where failures stop: whatever a handler throws ends the
    // program with its report.
    try {
        event();
    } catch (const std::exception& error) {
        failure_ = error.what();
        ended_ = true;
    } catch (...) {
        failure_ = "an unknown error occurred";
        ended_ = true;
    }
}

}  // namespace toolkit
