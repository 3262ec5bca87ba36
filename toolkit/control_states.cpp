#include "toolkit/control_states.h"

#include <limits>

#include "toolkit/quoted.h"

namespace toolkit {

RunTimeError::RunTimeError(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

ControlStates::ControlStates(const FormDescription& form)
    : form_(form), values_(form.controls.size(), 0) {
    checkFormDescription(form);
}

const ControlDescription& ControlStates::control(std::string_view name) const {
    return controlNamed(form_, name);
}

bool ControlStates::optionValue(std::string_view name) const {
    return values_[indexOf(name, ControlKind::OptionButton)] != 0;
}

void ControlStates::selectOption(std::string_view name) {
    const std::size_t selected = indexOf(name, ControlKind::OptionButton);
    const std::string_view frame = form_.controls[selected].container;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const ControlDescription& control = form_.controls[i];
        if (i != selected && control.kind == ControlKind::OptionButton &&
            control.container == frame) {
            assign(i, 0);
        }
    }
    assign(selected, 1);
}

CheckValue ControlStates::checkValue(std::string_view name) const {
    return values_[indexOf(name, ControlKind::CheckBox)];
}

void ControlStates::setCheckValue(std::string_view name, CheckValue value) {
    const std::size_t index = indexOf(name, ControlKind::CheckBox);
    if (value != kUnchecked && value != kChecked && value != kGrayed) {
        throw RunTimeError(
            RunTimeError::Kind::InvalidPropertyValue,
            doubleQuoted(form_.controls[index].caption) + " is " + std::to_string(value) +
                ", but a check box can only be 0 (unchecked), 1 (checked) or 2 (grayed)");
    }
    assign(index, value);
}

std::string_view ControlStates::tabStopOf(std::string_view frame) const {
    std::string_view first;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const ControlDescription& control = form_.controls[i];
        if (control.kind == ControlKind::OptionButton && control.container == frame) {
            if (values_[i] != 0) {
                return control.name;
            }
            first = first.empty() ? control.name : first;
        }
    }
    return first;
}

void ControlStates::clickOption(std::string_view name) { selectOption(name); }

void ControlStates::clickCheckBox(std::string_view name) {
    setCheckValue(name, checkValue(name) == kChecked ? kUnchecked : kChecked);
}

void ControlStates::showAgain(std::string_view name) {
    if (listener_) {
        listener_(control(name));
    }
}

void ControlStates::setChangeListener(ChangeListener listener) {
    if (listener && listener_) {
        throw std::logic_error("the controls of " + doubleQuoted(form_.name) +
                               " are already shown by another window");
    }
    listener_ = std::move(listener);
}

std::size_t ControlStates::indexOf(std::string_view name, ControlKind kind) const {
    const std::size_t index = toolkit::indexOf(form_, name);
    if (form_.controls[index].kind != kind) {
        throw std::logic_error(doubleQuoted(name) + " is not a control of the kind asked for");
    }
    return index;
}

void ControlStates::assign(std::size_t index, CheckValue value) {
    if (values_[index] == value) {
        return;
    }
    values_[index] = value;
    if (listener_) {
        listener_(form_.controls[index]);
    }
}

CheckValue narrowToCheckValue(std::int32_t value, std::string_view caption) {
    using Limits = std::numeric_limits<CheckValue>;
    if (value < Limits::min() || value > Limits::max()) {
        throw RunTimeError(RunTimeError::Kind::Overflow,
                           doubleQuoted(caption) + " is " + std::to_string(value) +
                               ", which is not a check-box state (0, 1 or 2)");
    }
    return static_cast<CheckValue>(value);
}

}  // namespace toolkit
