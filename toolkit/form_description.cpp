#include "toolkit/form_description.h"

#include <stdexcept>
#include <string>

#include "toolkit/quoted.h"

namespace toolkit {
namespace {

[[noreturn]] void reject(const FormDescription& form, const ControlDescription& control, const std::string& why) {
    throw std::logic_error("the description of " + doubleQuoted(form.name) + " is wrong at " + doubleQuoted(control.name) +
                           ": " + why);
}

bool isContainerBefore(const FormDescription& form, std::size_t row) {
    const std::string_view container = form.controls[row].container;
    if (container == form.name) {
        return true;
    }
    for (std::size_t i = 0; i < row; ++i) {
        if (form.controls[i].name == container) {
            return form.controls[i].kind == ControlKind::Frame;
        }
    }
    return false;
}

}  // namespace

void checkFormDescription(const FormDescription& form) {
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const ControlDescription& control = form.controls[row];
        if (control.tabIndex != static_cast<int>(row)) {
            reject(form, control, "its tab index is " + std::to_string(control.tabIndex) + " but it is row " +
                                      std::to_string(row) + " of the Tab order");
        }
        if (indexOf(form, control.name) != row) {
            reject(form, control, "the name is used twice");
        }
        if (!isContainerBefore(form, row)) {
            reject(form, control, "its container " + doubleQuoted(control.container) +
                                      " is neither the form nor a frame described before it");
        }
    }
    for (const std::string_view button : {form.defaultButton, form.cancelButton}) {
        if (!button.empty() && controlNamed(form, button).kind != ControlKind::PushButton) {
            throw std::logic_error(doubleQuoted(button) + " is named as a key's button but is not a push button");
        }
    }
}

const ControlDescription* findControl(const FormDescription& form, std::string_view name) {
    for (const ControlDescription& control : form.controls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

std::size_t indexOf(const FormDescription& form, std::string_view name) {
    const ControlDescription* found = findControl(form, name);
    if (!found) {
        throw std::logic_error("no control named " + doubleQuoted(name) + " in " + doubleQuoted(form.name));
    }
    return static_cast<std::size_t>(found - form.controls.data());
}

const ControlDescription& controlNamed(const FormDescription& form, std::string_view name) {
    return form.controls[indexOf(form, name)];
}

bool startsGroup(const FormDescription& form, std::size_t row) {
    const ControlDescription& control = form.controls[row];
    if (control.kind != ControlKind::OptionButton || row == 0) {
        return control.kind != ControlKind::Frame;
    }
    const ControlDescription& previous = form.controls[row - 1];
    return previous.kind != ControlKind::OptionButton || previous.container != control.container;
}

TwipsPoint originInForm(const FormDescription& form, const ControlDescription& control) {
    TwipsPoint origin{control.left, control.top};
    for (std::string_view container = control.container; container != form.name;) {
        const ControlDescription& frame = controlNamed(form, container);
        origin.left += frame.left;
        origin.top += frame.top;
        container = frame.container;
    }
    return origin;
}

}  // namespace toolkit
