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
failures = []


def fail(message):
    """Notes a failure; the client goes on and ends by `finish`."""
    print(f"FAIL: {message}", flush=True)
    failures.append(message)


def finish(passed):
    """Ends the client: status 1 after any failure, else prints `passed`."""
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)
    print(f"PASS: {passed}")


def spoken(event, kind, name):
    """What a screen reader speaks for `event` from an object of role `kind`
    named `name`: ("announcement", text), ("notification", its name) or
    ("focus", "role name"); None for anything else."""
    if event.type == "object:announcement":
        return ("announcement", str(event.any_data))
    if event.type == "object:state-changed:showing" and event.detail1 == 1 and kind == "notification":
        return ("notification", name)
    if event.type == "object:state-changed:focused" and event.detail1 == 1:
        return ("focus", f"{kind} {name}")
    return None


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


def find_frame(title, ending=False):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for child in app:
            if child is not None and role(child) == "frame" and (
                    child.name == title or (ending and child.name.endswith(title))):
                return child
    return None


def await_frame(title, ending=False):
    """The program's window titled `title` (with `ending`, a title that ends
    so) once it is in the tree; ends the client with status 1 when it does
    not come."""
    deadline = time.monotonic() + STARTUP_TIMEOUT
    frame = find_frame(title, ending)
    while frame is None and time.monotonic() < deadline:
        pump(0.5)
        frame = find_frame(title, ending)
    if frame is None:
        print(f"FAIL: no window '{title}' over AT-SPI within {STARTUP_TIMEOUT} s")
        sys.exit(1)
    return frame
