#include "toolkit/form_session.h"

#include <new>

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
            return;
        case ControlKind::Frame:
            return;
        }
        // A toolkit may have shown the click its own way before telling of
        // it: the window shows the group as the states have it again.
        controls_.showAgain(name);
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
        dispatch([&] { pressKey(site, *key); });
    } else if (press.released && press.key == Key::Space && !press.autoRepeat) {
        dispatch([&] { releaseSpace(site); });
    }
    return ownerOf(press);
}

void FormSession::pressKey(FocusSite& site, NavigationKey key) {
    const std::string_view focused = site.focusedControl();
    if (key == NavigationKey::Space) {
        holdSpaceOn(site, resolveKey(controls_, focused, key).click);
    } else if (const std::string_view focus = performKey(focused, key); !focus.empty()) {
        // The focus leaves a control held down without clicking it.
        holdSpaceOn(site, {});
        site.moveFocus(focus);
    }
}

void FormSession::releaseSpace(FocusSite& site) {
    const std::string_view held = spaceHeldOn_;
    holdSpaceOn(site, {});
    if (!held.empty() && held == site.focusedControl()) {
        userClick(held);
    }
}

void FormSession::holdSpaceOn(FocusSite& site, std::string_view name) {
    if (name == spaceHeldOn_) {
        return;
    }
    if (!spaceHeldOn_.empty()) {
        site.showPressed(spaceHeldOn_, false);
    }
    spaceHeldOn_ = name;
    if (!name.empty()) {
        site.showPressed(name, true);
    }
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
        } catch (const std::bad_alloc&) {
            failure_ = "the program ran out of memory";
        } catch (const std::exception& exception) {
            failure_ = exception.what();
        } catch (...) {
            failure_ = "an unknown error occurred";
        }
    }
    ended_ = true;
}

}  // namespace toolkit
