"""What the screen-reader clients share: the AT-SPI tree, the event loop
and the program's window.

Imported by screen_reader_client.py and the clients of the other windows,
which are run from this folder.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

STARTUP_TIMEOUT = 60  # seconds; the sanitizer build starts slowly

context = GLib.MainContext.default()


def role(accessible):
    return accessible.getRoleName() if accessible is not None else None


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def pump(seconds, until=lambda: False):
    """Dispatches events for up to `seconds`, or until `until()` holds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.02)
    while context.iteration(False):
        pass
    return until()


def find_frame(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for child in app:
            if child is not None and role(child) == "frame" and child.name == title:
                return child
    return None


def await_frame(title):
    """The program's window titled `title` once it is in the tree; ends the
    client with status 1 when it does not come."""
    deadline = time.monotonic() + STARTUP_TIMEOUT
    frame = find_frame(title)
    while frame is None and time.monotonic() < deadline:
        pump(0.5)
        frame = find_frame(title)
    if frame is None:
        print(f"FAIL: no window '{title}' over AT-SPI within {STARTUP_TIMEOUT} s")
        sys.exit(1)
    return frame
