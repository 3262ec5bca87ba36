#pragma once

#include "toolkit/form_description.h"

namespace testing_support {

// A small form of the toolkit's own, so the toolkit is tested without the
// dialog. It holds what the toolkit's rules must tell apart: an option group
// in a frame on the form, another in a frame nested in it, a third in a frame
// on the form drawn in front of the first frame's right edge, check boxes in
// each kind of container, and two push buttons. Every place is a whole number
// of pixels at 96 dpi.
const toolkit::FormDescription& fixtureForm();

}  // namespace testing_support
