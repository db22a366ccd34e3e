#!/usr/bin/env python3
"""Runs `kelmo --terminal` in a pseudo-terminal that answers like a terminal with key
event reports: it answers the query, expects the reports to be turned on, types with
press and release events, and expects them turned off again before the alternate
screen is left.  Usage: key_events_test.py PATH-TO-KELMO"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

kelmo = sys.argv[1]
usage = subprocess.run([kelmo, "--help"], capture_output=True, text=True)
if "--terminal" not in usage.stdout + usage.stderr:
    print("SKIP: the player has no --terminal option")
    sys.exit(77)
pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.environ.pop("COLORTERM", None)
    os.execv(kelmo, [kelmo, "--terminal"])

output = b""


def fail(message):
    print("FAIL:", message)
    print("--- output (tail) ---")
    print(output[-2000:])
    os.kill(pid, 9)
    sys.exit(1)


def wait_for(needle, seconds=60):
    global output
    deadline = time.monotonic() + seconds
    while needle not in output:
        left = deadline - time.monotonic()
        if left <= 0:
            fail("%r did not come" % needle)
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                output += os.read(master, 65536)
            except OSError:
                fail("the player ended early, waiting for %r" % needle)


def read_for(seconds):
    global output
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        if select.select([master], [], [], left)[0]:
            output += os.read(master, 65536)


def key(code):
    os.write(master, b"\x1b[%du" % code)  # press
    time.sleep(0.05)
    os.write(master, b"\x1b[%d;1:3u" % code)  # release


wait_for(b"\x1b[?u")
wait_for(b"Pick a command:")
os.write(master, b"\x1b[?0u")
wait_for(b"\x1b[>11u")
# Q held for longer than a press alone would count: the title screen waits for its
# release before it opens the quit prompt.
os.write(master, b"\x1b[113u")
read_for(0.4)
if b"y/n:" in output:
    fail("Q counted as released before its release came")
os.write(master, b"\x1b[113;1:3u")
wait_for(b"y/n:")  # the quit prompt (only the cells that change are written)
key(ord("y"))
wait_for(b"\x1b[?1049l")
_, status = os.waitpid(pid, 0)
if os.WEXITSTATUS(status) != 0:
    fail("exit status %d" % os.WEXITSTATUS(status))
disable = output.rfind(b"\x1b[<u")
if disable < 0 or disable > output.rfind(b"\x1b[?1049l"):
    fail("key event reports not turned off before leaving the alternate screen")
print("PASS")
