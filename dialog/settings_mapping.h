#pragma once

#include "settings/renderer_settings.h"
#include "toolkit/control_states.h"

namespace dialog {

// Sets the controls from a stored record. Only the height picks the display
// mode; a value no row matches selects nothing, and nothing is ever cleared.
// Throws toolkit::RunTimeError for a flag that is no check state.
void applySettings(toolkit::ControlStates& controls, const settings::RendererSettings& record);

// Builds a record from the controls; a group with nothing selected gives 0.
settings::RendererSettings collectSettings(const toolkit::ControlStates& controls);

}  // namespace dialog
