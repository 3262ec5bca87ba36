"""Prints the keycodes the X server holds down, one a line: after a program
has ended, any would repeat into the next program on the display."""
from Xlib import display

keymap = display.Display().query_keymap()
for byte, bits in enumerate(keymap):
    for bit in range(8):
        if bits & (1 << bit):
            print(byte * 8 + bit)
