#include "toolkit/form_description.h"

#include <stdexcept>
#include <string>

namespace toolkit {

TwipsPoint originInForm(const FormDescription& form, const ControlDescription& control) {
    TwipsPoint origin{control.left, control.top};
    for (std::string_view container = control.container; container != form.name;) {
        const ControlDescription* frame = nullptr;
        for (const ControlDescription& candidate : form.controls) {
            frame = candidate.name == container ? &candidate : frame;
        }
        if (!frame) {
            throw std::logic_error("no container named \"" + std::string(container) + "\"");
        }
        origin.left += frame->left;
        origin.top += frame->top;
        container = frame->container;
    }
    return origin;
}

}  // namespace toolkit
