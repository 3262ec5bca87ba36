#include "toolkit/frame_contents.h"

namespace toolkit {

std::vector<const ControlDescription*> controlsIn(const FormDescription& form,
                                                  std::string_view container) {
    std::vector<const ControlDescription*> held;
    for (const ControlDescription& control : form.controls) {
        if (control.container == container) {
            held.push_back(&control);
        }
    }
    return held;
}

}  // namespace toolkit
