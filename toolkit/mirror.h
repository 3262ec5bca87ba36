#pragma once

#include <cstddef>
#include <functional>

#include "toolkit/control_states.h"

namespace toolkit {

// What a window shows of one option or check box.
struct ShownState {
    CheckValue value;  // an option's is kChecked or kUnchecked
    bool tabStop;
};

using ShowState = std::function<void(std::size_t row, ShownState shown)>;

// The one loop by which a window shows the states: show is called for every
// option and check box as it is now, then again for each one a change may
// alter (a selection moves its whole group's Tab stop), until the window
// stops it with an empty show. The row is the control's in the description.
void mirrorStates(ControlStates& states, ShowState show);

}  // namespace toolkit
