#pragma once

#include "toolkit/form_description.h"

namespace dialog {

// Form1 as designed: its title, client size and every control in Tab order.
const toolkit::FormDescription& form1Layout();

}  // namespace dialog
