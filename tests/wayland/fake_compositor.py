"""A Wayland socket that is broken as a dying or faulty compositor's is.
Usage: fake_compositor.py PATH BEHAVIOUR; it creates PATH and serves until
killed. BEHAVIOUR is what every connection gets:
  closes   closed at once;
  silent   never an answer;
or, after the first connection's wl_display.sync is answered as a real
compositor answers it (the program's own probe), what each later one (Qt's)
gets once its first requests are in:
  then-stall      never an answer;
  then-garbage    64 bytes that are no Wayland message, the connection kept;
  then-garbage-close   the same bytes, then closed;
  then-close      closed;
  then-malformed  after a second, a callback's done event too short for its
                  argument;
  then-idle       nothing, and when the client closes it, a line in
                  PATH.closed."""
import socket
import struct
import sys
import threading
import time

path, behaviour = sys.argv[1], sys.argv[2]
HEADER = struct.Struct("<II")
GARBAGE = bytes(range(0xC0, 0x100))  # 64 bytes: object ids no client has


def requests(data):
    """The complete requests in data, as (object, opcode, arguments)."""
    found = []
    while len(data) >= HEADER.size:
        sender, word = HEADER.unpack_from(data)
        size = word >> 16
        if size < HEADER.size or len(data) < size:
            break
        found.append((sender, word & 0xFFFF, data[HEADER.size:size]))
        data = data[size:]
    return found, data


def sync_callback(connection):
    """Reads requests until a wl_display.sync, and returns its callback's id."""
    data = b""
    while True:
        chunk = connection.recv(4096)
        if not chunk:
            return None
        found, data = requests(data + chunk)
        for sender, opcode, arguments in found:
            if sender == 1 and opcode == 0:
                return struct.unpack_from("<I", arguments)[0]


def answer_probe(connection):
    callback = sync_callback(connection)
    if callback is not None:
        # Send the done event, then delete_id, which a closing probe may miss.
        try:
            connection.sendall(struct.pack("<III", callback, 12 << 16, 1))
            connection.sendall(struct.pack("<III", 1, (12 << 16) | 1, callback))
        except OSError:
            pass


def log_close(connection):
    while connection.recv(4096):
        pass
    with open(path + ".closed", "a") as log:
        log.write("closed\n")


def fail_later(connection):
    if behaviour == "then-idle":
        log_close(connection)
        return
    callback = sync_callback(connection)
    if behaviour == "then-close" or callback is None:
        connection.close()
        return
    if behaviour.startswith("then-garbage"):
        connection.sendall(GARBAGE)
        if behaviour == "then-garbage-close":
            connection.close()
    elif behaviour == "then-malformed":
        time.sleep(1)
        connection.sendall(struct.pack("<II", callback, 8 << 16))


server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(16)
held = []
probed = False
while True:
    connection, _ = server.accept()
    held.append(connection)
    if behaviour == "closes":
        connection.close()
    elif behaviour.startswith("then-"):
        serve = fail_later if probed else answer_probe
        probed = True
        threading.Thread(target=serve, args=(connection,), daemon=True).start()
