#include "toolkit/form_session.h"

#include "toolkit/report.h"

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

std::string_view FormSession::performKey(std::string_view focused, NavigationKey key) {
    KeyOutcome outcome;
    dispatch([&] { outcome = resolveKey(controls_, focused, key); });
    if (!outcome.click.empty()) {
        userClick(outcome.click);
    }
    return ended_ ? std::string_view{} : outcome.focus;
}

KeyOwner FormSession::userKey(FocusSite& site, KeyPress press) {
    if (const std::optional<NavigationKey> key = dialogKey(press)) {
        guarded([&] {
            if (const std::string_view focus = performKey(site.focusedControl(), *key);
                !focus.empty()) {
                site.moveFocus(focus);
            }
        });
    }
    return ownerOf(press);
}

void FormSession::windowClosed() {
    dispatch([this] { end(); });
}

void FormSession::end() { ended_ = true; }

std::string FormSession::reportText() const {
    if (!failure_) {
        return {};
    }
    return failure_->empty() ? "the program failed and could not say why" : *failure_;
}

std::string FormSession::boxText() const {
    if (!failure_) {
        return {};
    }
    return toolkit::boxText(failureClauses_.empty() ? std::vector{reportText()} : failureClauses_);
}

template <typename Event>
void FormSession::dispatch(Event&& event) {
    if (!ended_) {
        guarded(event);
    }
}

void FormSession::fail(std::exception_ptr error) noexcept {
    // The first failure is the one to report; what follows from it is not.
    if (!failure_) {
        try {
            std::rethrow_exception(error);
        } catch (const Report& report) {
            failure_ = report.what();
            failureClauses_ = report.clauses();
        } catch (const std::exception& exception) {
            failure_ = exception.what();
        } catch (...) {
            failure_ = "an unknown error occurred";
        }
    }
    ended_ = true;
}

}  // namespace toolkit
