"""An X server that accepts connections and then fails its clients, as a hung
or faulty server does.
Usage: fake_x_server.py local|tcp BEHAVIOUR READY_FILE; it takes the first
free display number from 900 on, writes the DISPLAY value that reaches it to
READY_FILE, and serves until killed. A local server listens on the abstract
socket the X libraries try first on Linux, so nothing is made on disk; a TCP
one listens on 127.0.0.1 only. BEHAVIOUR is what every connection gets once
its setup request is in:
  absent     no server at all: the address is held, so that no other
             server takes it meanwhile, but nothing listens on it;
  silent     never an answer;
  garbage    64 bytes of text that are no X reply, the connection kept;
  garbage-close   the same bytes, then closed;
  half       a reply's header that says success and 400 bytes to follow,
             and only 40 of them."""
import os
import signal
import socket
import struct
import sys

transport, behaviour, ready_file = sys.argv[1], sys.argv[2], sys.argv[3]
GARBAGE = b"HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n\r\nnot X11!\r\n"[:64]
# Success, protocol 11.0, and the length of what follows in 4-byte units.
HALF_HEADER = struct.pack("<BBHHH", 1, 0, 11, 0, 100)


def listening():
    """The server socket on the first free display, and that display's name."""
    for number in range(900, 1000):
        if transport == "local":
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            address, name = "\0/tmp/.X11-unix/X%d" % number, ":%d" % number
        else:
            server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            address, name = ("127.0.0.1", 6000 + number), "127.0.0.1:%d" % number
        try:
            server.bind(address)
        except OSError:
            server.close()
            continue
        if behaviour != "absent":
            server.listen(16)
        return server, name
    sys.exit("fake_x_server.py: no free display from 900 to 999")


server, name = listening()
with open(ready_file + ".part", "w") as ready:
    ready.write(name + "\n")
# The name appears whole or not at all.
os.rename(ready_file + ".part", ready_file)
if behaviour == "absent":
    signal.pause()
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    connection.recv(4096)  # the setup request
    if behaviour.startswith("garbage"):
        connection.sendall(GARBAGE)
        if behaviour == "garbage-close":
            connection.close()
    elif behaviour == "half":
        connection.sendall(HALF_HEADER + bytes(40))
