// Prints, for each control of Form1, the window pixel a user would click:
// "name x y". The end-to-end tests aim their clicks with it.
#include <iostream>
#include <string_view>

#include "dialog/form1_layout.h"
#include "toolkit/qt/form_window.h"

namespace {

using toolkit::ControlDescription;
using toolkit::FormDescription;

const ControlDescription* find(const FormDescription& form, std::string_view name) {
    for (const ControlDescription& control : form.controls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

// The control's left and top in the form's client area, in twips.
void originOf(const FormDescription& form, const ControlDescription& control, int& left, int& top) {
    left = control.left;
    top = control.top;
    for (const ControlDescription* frame = find(form, control.container); frame;
         frame = find(form, frame->container)) {
        left += frame->left;
        top += frame->top;
    }
}

}  // namespace

int main() {
    using toolkit::qt::twipsToPixels;
    const FormDescription& form = dialog::form1Layout();
    for (const ControlDescription& control : form.controls) {
        int left = 0;
        int top = 0;
        originOf(form, control, left, top);
        const bool aimAtIndicator =
            control.kind == toolkit::ControlKind::OptionButton || control.kind == toolkit::ControlKind::CheckBox;
        const int x = aimAtIndicator ? twipsToPixels(left) + 6 : twipsToPixels(left + control.width / 2);
        const int y = twipsToPixels(top + control.height / 2);
        std::cout << control.name << ' ' << x << ' ' << y << '\n';
    }
}
