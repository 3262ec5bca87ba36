"""Starts a program on the sway that SWAYSOCK names, waits for sway to map its
window, ends it, and prints "<milliseconds to map> <peak resident KiB>".
Gives up with a message and status 1 when the program ends first or nothing
maps within 30 seconds.
Usage: wayland_map_timer.py PROGRAM [ARGUMENTS]"""
import json
import os
import resource
import selectors
import signal
import subprocess
import sys
import time

LIMIT = 30.0

# Sway tells of every window it maps; the subscription is made before the
# program starts, so that no event is missed.
events = subprocess.Popen(["swaymsg", "-t", "subscribe", "-m", '["window"]'],
                          stdout=subprocess.PIPE, text=True)
time.sleep(0.2)
start = time.monotonic()
program = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
watch = selectors.DefaultSelector()
watch.register(events.stdout, selectors.EVENT_READ)
mapped = None
while mapped is None:
    left = start + LIMIT - time.monotonic()
    if left <= 0 or program.poll() is not None:
        break
    if not watch.select(timeout=min(left, 0.1)):
        continue
    line = events.stdout.readline()
    if not line:
        break
    event = json.loads(line)
    if event.get("change") == "new" and event.get("container", {}).get("pid") == program.pid:
        mapped = time.monotonic()
events.kill()
events.wait()
if program.poll() is None:
    program.send_signal(signal.SIGTERM)
try:
    program.wait(timeout=10)
except subprocess.TimeoutExpired:
    program.kill()
    program.wait()
if mapped is None:
    sys.exit("wayland_map_timer.py: no window of %s was mapped" % os.path.basename(sys.argv[1]))
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print("%.1f %d" % ((mapped - start) * 1000, peak))
