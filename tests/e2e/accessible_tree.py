"""Prints the tree a screen reader finds over AT-SPI under the window whose
name is the given title, in group_tree's format: one line per object,
"DEPTH KIND NAME", depth first, followed by each of the object's label
relations in the order of their names, as "| RELATION TARGET, TARGET".
Qt's relations from signal connections ("controller-for") are left out:
they follow the program's wiring, not what a group tells. Waits up to
20 s for the window. The bus is the test's own, so no other program's
window can answer.
Usage: accessible_tree.py TITLE"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The roles a screen reader announces, as the description's kinds; a
# nameless "filler" frame, as Qt gives a plain widget, reads as itself.
KINDS = {
    Atspi.Role.DIALOG: "form",
    Atspi.Role.PANEL: "frame",
    Atspi.Role.RADIO_BUTTON: "option",
    Atspi.Role.CHECK_BOX: "check",
    Atspi.Role.PUSH_BUTTON: "push",
}


def find_window(title):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None and window.get_name() == title:
                return window
    return None


LABEL_RELATIONS = (Atspi.RelationType.LABEL_FOR, Atspi.RelationType.LABELLED_BY)


def relations(node):
    """The node's label relations as " | RELATION TARGET, TARGET", one entry
    per relation type, its targets in the order AT-SPI gives them."""
    targets = {}
    for relation in node.get_relation_set():
        if relation.get_relation_type() not in LABEL_RELATIONS:
            continue
        names = targets.setdefault(relation.get_relation_type().value_nick, [])
        for i in range(relation.get_n_targets()):
            names.append(relation.get_target(i).get_name())
    return "".join(f" | {kind} {', '.join(names)}" for kind, names in sorted(targets.items()))


def lines(node, depth):
    role = node.get_role()
    kind = KINDS.get(role, Atspi.role_get_name(role).replace(" ", "-"))
    yield f"{depth} {kind} {node.get_name()}{relations(node)}"
    for i in range(node.get_child_count()):
        yield from lines(node.get_child_at_index(i), depth + 1)


def main():
    title = sys.argv[1]
    deadline = time.monotonic() + 20
    window = find_window(title)
    while window is None and time.monotonic() < deadline:
        time.sleep(0.05)
        window = find_window(title)
    if window is None:
        sys.exit(f"no window {title!r} over AT-SPI")
    for line in lines(window, 0):
        print(line)


main()
