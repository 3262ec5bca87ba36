#include "toolkit/mirror.h"

#include "toolkit/navigation.h"

namespace toolkit {
namespace {

bool hasState(const ControlDescription& control) {
    return control.kind == ControlKind::OptionButton || control.kind == ControlKind::CheckBox;
}

void showRow(const ControlStates& states, std::size_t row, const ShowState& show) {
    const ControlDescription& control = states.form().controls[row];
    const CheckValue value = control.kind == ControlKind::OptionButton
                                 ? (states.optionValue(control.name) ? kChecked : kUnchecked)
                                 : states.checkValue(control.name);
    show(row, {value, isTabStop(states, control)});
}

void showChange(const ControlStates& states, const ControlDescription& changed,
                const ShowState& show) {
    const auto& controls = states.form().controls;
    for (std::size_t row = 0; row < controls.size(); ++row) {
        const bool sameGroup = changed.kind == ControlKind::OptionButton &&
                               controls[row].kind == ControlKind::OptionButton &&
                               controls[row].container == changed.container;
        if (&controls[row] == &changed || sameGroup) {
            showRow(states, row, show);
        }
    }
}

}  // namespace

void mirrorStates(ControlStates& states, ShowState show) {
    if (!show) {
        states.setChangeListener(nullptr);
        return;
    }
    states.setChangeListener(
        [&states, show](const ControlDescription& changed) { showChange(states, changed, show); });
    for (std::size_t row = 0; row < states.form().controls.size(); ++row) {
        if (hasState(states.form().controls[row])) {
            showRow(states, row, show);
        }
    }
}

}  // namespace toolkit
