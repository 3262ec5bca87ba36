"""A Wayland socket that is broken as a dying compositor's is: it accepts
every connection and then closes it at once ("closes") or never answers
("silent"). Usage: fake_compositor.py PATH closes|silent; it creates PATH
and serves until killed."""
import socket
import sys

path, behaviour = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)
held = []
while True:
    connection, _ = server.accept()
    if behaviour == "closes":
        connection.close()
    else:
        held.append(connection)
