#pragma once

#include <ostream>

#include "dialog/form1_layout.h"
#include "support/fixture_form.h"
#include "toolkit/form_description.h"

namespace testing_support {

// A row of the tables that check a window on the dialog's own form and on the
// toolkit's fixture form.
struct NamedForm {
    const char* name;
    const toolkit::FormDescription& (*form)();
};

inline void PrintTo(const NamedForm& row, std::ostream* out) { *out << row.name; }

inline const NamedForm kBothForms[] = {
    {"Form1", dialog::form1Layout},
    {"Fixture", fixtureForm},
};

}  // namespace testing_support
