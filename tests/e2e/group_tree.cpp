// Prints Form1 as a screen reader should find it, one line per object,
// depth first: "DEPTH KIND CAPTION", the form first at depth 0 with its
// title, then each container's controls in row order, a frame's own
// controls right after it. The accessibility test compares it with the tree
// the running program offers.
#include <iostream>
#include <string_view>

#include "dialog/form1_layout.h"
#include "toolkit/frame_contents.h"

namespace {

std::string_view kindWord(toolkit::ControlKind kind) {
    switch (kind) {
    case toolkit::ControlKind::Frame:
        return "frame";
    case toolkit::ControlKind::OptionButton:
        return "option";
    case toolkit::ControlKind::CheckBox:
        return "check";
    case toolkit::ControlKind::PushButton:
        return "push";
    }
    return "unknown";
}

void printContents(const toolkit::FormDescription& form, std::string_view container, int depth) {
    for (const toolkit::ControlDescription* control : toolkit::controlsIn(form, container)) {
        std::cout << depth << ' ' << kindWord(control->kind) << ' ' << control->caption << '\n';
        printContents(form, control->name, depth + 1);
    }
}

}  // namespace

int main() {
    const toolkit::FormDescription& form = dialog::form1Layout();
    std::cout << "0 form " << form.title << '\n';
    printContents(form, form.name, 1);
}
