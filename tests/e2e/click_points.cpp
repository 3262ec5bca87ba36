// Prints, for each control of Form1, the window pixel a user would click:
// "name x y". The end-to-end tests aim their clicks with it.
#include <iostream>

#include "dialog/form1_layout.h"
#include "toolkit/qt/form_window.h"

int main() {
    using toolkit::qt::twipsToPixels;
    const toolkit::FormDescription& form = dialog::form1Layout();
    for (const toolkit::ControlDescription& control : form.controls) {
        const auto [left, top] = toolkit::originInForm(form, control);
        const bool aimAtIndicator =
            control.kind == toolkit::ControlKind::OptionButton || control.kind == toolkit::ControlKind::CheckBox;
        const int x = aimAtIndicator ? twipsToPixels(left) + 6 : twipsToPixels(left + control.width / 2);
        const int y = twipsToPixels(top + control.height / 2);
        std::cout << control.name << ' ' << x << ' ' << y << '\n';
    }
}
