#pragma once

#include <string_view>
#include <vector>

#include "toolkit/form_description.h"

namespace toolkit {

// The controls that sit directly in a container (the form or one of its
// frames), in row order: what a screen reader shows inside that group. A
// frame inside it is one of them; the frame's own controls are not.
std::vector<const ControlDescription*> controlsIn(const FormDescription& form,
                                                  std::string_view container);

}  // namespace toolkit
