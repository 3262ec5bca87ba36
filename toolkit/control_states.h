#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form_description.h"

namespace toolkit {

// A check box's state, as the record stores it widened to 32 bits.
using CheckValue = std::int16_t;
inline constexpr CheckValue kUnchecked = 0;
inline constexpr CheckValue kChecked = 1;
inline constexpr CheckValue kGrayed = 2;

// A failure the controls raise; it ends the program with a report.
class RunTimeError : public std::runtime_error {
public:
    enum class Kind { InvalidPropertyValue, Overflow };

    RunTimeError(Kind kind, const std::string& message);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The states of a form's option buttons and check boxes, and the rules they
// keep whatever toolkit shows them: option buttons are exclusive within their
// frame, a group starts with none selected, and a check box holds only 0, 1
// or 2. Backends show these states; they never keep their own.
class ControlStates {
public:
    using ChangeListener = std::function<void(const ControlDescription&)>;

    explicit ControlStates(const FormDescription& form);

    const FormDescription& form() const { return form_; }
    const ControlDescription& control(std::string_view name) const;

    bool optionValue(std::string_view name) const;
    // Selects the option and clears the others in its frame, and only there.
    void selectOption(std::string_view name);

    CheckValue checkValue(std::string_view name) const;
    // Throws RunTimeError (invalid property value) for anything but 0, 1, 2.
    void setCheckValue(std::string_view name, CheckValue value);

    // An option group is one Tab stop: its selected option, or its first
    // while none is selected.
    std::string_view tabStopOf(std::string_view frame) const;

    // A user's click: it selects an option; it switches a check box between
    // unchecked and checked, and a grayed box becomes checked.
    void clickOption(std::string_view name);
    void clickCheckBox(std::string_view name);

    // The listener hears of the option or check box again, as though its
    // state had changed: a toolkit may have shown something else meanwhile.
    void showAgain(std::string_view name);

    // The listener hears of each state that changes, so that the one window
    // showing the states can follow. Setting one while another is still set
    // throws std::logic_error; a window removes its own, with an empty
    // listener, when it goes.
    void setChangeListener(ChangeListener listener);

private:
    std::size_t indexOf(std::string_view name, ControlKind kind) const;
    void assign(std::size_t index, CheckValue value);

    const FormDescription& form_;
    std::vector<CheckValue> values_;  // by control; options hold 0 or 1
    ChangeListener listener_;
};

// Narrows a stored 32-bit value to a check state's 16 bits; throws
// RunTimeError (overflow) when it does not fit. The caption names the box.
CheckValue narrowToCheckValue(std::int32_t value, std::string_view caption);

}  // namespace toolkit
