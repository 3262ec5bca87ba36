// Prints, for each control of Form1, the window pixel a user would click:
// "name x y". The end-to-end tests aim their clicks with it.
#include <iostream>

#include "dialog/form1_layout.h"
#include "toolkit/placement.h"

int main() {
    // Qt lays the window out in logical pixels at 96 per inch.
    constexpr int kLogicalDpi = 96;
    const toolkit::FormDescription& form = dialog::form1Layout();
    for (const toolkit::ControlDescription& control : form.controls) {
        const toolkit::PixelPoint point = toolkit::clickPoint(form, control, kLogicalDpi);
        std::cout << control.name << ' ' << point.x << ' ' << point.y << '\n';
    }
}
