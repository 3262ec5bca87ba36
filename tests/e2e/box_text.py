"""Prints the text a screen reader reads in the error box whose title is
the given one, over AT-SPI: the name of each label in it that has one,
depth first, each followed by a line end. Waits up to 20 s for the box.
Usage: box_text.py TITLE"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find_window(title):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        for j in range(application.get_child_count() if application else 0):
            window = application.get_child_at_index(j)
            if window is not None and window.get_name() == title:
                return window
    return None


def labels(node):
    if node.get_role() == Atspi.Role.LABEL and node.get_name():
        yield node.get_name()
    for i in range(node.get_child_count()):
        yield from labels(node.get_child_at_index(i))


def main():
    title = sys.argv[1]
    deadline = time.monotonic() + 20
    texts = []
    while not texts and time.monotonic() < deadline:
        window = find_window(title)
        texts = list(labels(window)) if window is not None else []
        time.sleep(0.05)
    if not texts:
        sys.exit(f"no box {title!r} with text over AT-SPI")
    for text in texts:
        print(text)


main()
