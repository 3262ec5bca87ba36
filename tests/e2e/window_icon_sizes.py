"""Prints the sizes of the icon images a window carries in _NET_WM_ICON,
one "WIDTHxHEIGHT" a line. Usage: window_icon_sizes.py WINDOW_ID"""
import sys

from Xlib import X, display

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1], 0))
icon = window.get_full_property(screen.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
words = list(icon.value) if icon else []
# The property is a list of images, each its width and height and then
# width x height pixels.
while len(words) >= 2:
    width, height = words[0], words[1]
    print(f"{width}x{height}")
    words = words[2 + width * height:]
