// Prints Form1 as a screen reader should find it, one line per object,
// depth first: "DEPTH KIND CAPTION", the form first at depth 0 with its
// title, then each container's controls in row order, a frame's own
// controls right after it. A frame's line goes on with "| label-for" and the
// captions of the controls it holds; the line of a control in a frame with
// "| labelled-by" and the frame's caption, as stock group boxes relate them.
// The accessibility test compares it with the tree the running program
// offers.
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

void printRelations(const toolkit::FormDescription& form, const toolkit::ControlDescription& control) {
    std::string_view separator = " | label-for ";
    for (const toolkit::ControlDescription* held : toolkit::controlsIn(form, control.name)) {
        std::cout << separator << held->caption;
        separator = ", ";
    }
    if (control.container != form.name) {
        std::cout << " | labelled-by " << toolkit::controlNamed(form, control.container).caption;
    }
}

void printContents(const toolkit::FormDescription& form, std::string_view container, int depth) {
    for (const toolkit::ControlDescription* control : toolkit::controlsIn(form, container)) {
        std::cout << depth << ' ' << kindWord(control->kind) << ' ' << control->caption;
        printRelations(form, *control);
        std::cout << '\n';
        printContents(form, control->name, depth + 1);
    }
}

}  // namespace

int main() {
    const toolkit::FormDescription& form = dialog::form1Layout();
    std::cout << "0 form " << form.title << '\n';
    printContents(form, form.name, 1);
}
