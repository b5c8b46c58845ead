#!/usr/bin/python3
"""A screen reader's view of the program over AT-SPI.

Listens from before the program starts, so that everything the program
sends is heard. Drives the lesson with the keyboard alone (xdotool on the program's X
display) and listens as a screen reader does: the events Orca speaks without
a focus change (a notification object that shows, an announcement), focus
changes and caret moves. Checks the names and roles of the window and its
controls, that the button's name holds its caption, what pointing at the
window finds, and, for each of the eleven presses, that the step's
announcement arrives while the focus stays on the button. Then the
presenter's keys: each move is announced as the step the button reaches,
the start-up screen as "Úvod", the black and the white screen as
"Obrazovka je černá." and "Obrazovka je bílá.", the lesson shown again as
"Výklad je znovu vidět.", and F1 opens the key list as an alert. Prints what a
screen-reader user hears at each press.

    screen_reader_client.py <ready file>

The ready file is made once the listeners are registered: then the program
may start.

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken, walk  # noqa: E402

TITLE = "VÝVOJOVÉ DIAGRAMY"
START_CAPTION = "Spuštění výuky - vývojové diagramy"
NEXT_CAPTION = "Pokračování výuky - vývojové diagramy"
PICTURES = [
    "Mez, začátek algoritmu", "Mez, konec algoritmu", "Příkaz, zpracování", "Vstup nebo výstup dat",
    "Rozhodování, podmínka", "Spojka", "Dvojice spojek se stejným číslem",
    "Podprogram, předem definovaný proces", "Začátek cyklu", "Začátek a konec cyklu",
]
ANNOUNCEMENTS = [f"{name}. Krok {k} z 10." for k, name in enumerate(PICTURES, 1)] + ["Konec prezentace"]
END_TEXT = " KONEC  PREZENTACE"
# Points of the window (x, y from its top-left corner) and the role of the
# control found there (or of the control a found part belongs to: Qt answers
# with the text panel's viewport inside it); None where no control lies, so
# the window itself is what is pointed at.
POINTS = [
    ("picture", (200, 300), "image"),
    ("button", (640, 20), "push button"),
    ("text panel", (640, 300), "text"),
    ("between picture and button", (492, 20), None),
    ("below the text panel, where the credit line runs", (640, 585), None),
]
EVENTS = [
    "object:state-changed:showing",
    "object:state-changed:focused",
    "object:announcement",
    "object:property-change:accessible-name",
    "object:text-caret-moved",
]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []  # (event kind, text) since the last key press
strays = []  # events from objects that are not in the tree


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def listen(event):
    source = event.source
    try:
        kind, name = role(source), source.name
        index = source.getIndexInParent()
    except Exception:  # the object may be gone already
        return
    if index < 0 and kind != "application":
        strays.append(f"{event.type} from {kind} '{name}'")
    said = spoken(event, kind, name)
    if said:
        heard.append(said)
    elif event.type == "object:text-caret-moved":
        heard.append(("caret", event.detail1))


def press(*keys):
    heard.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def check_tree(frame):
    children = [(role(c), c.name) for c in frame]
    print(f"Window: {role(frame)} '{frame.name}', children {children}")
    kinds = [kind for kind, _ in children]
    if kinds != ["image", "push button", "text", "notification"]:
        fail(f"the window's children are {kinds}, not the picture, the button, the text panel and the announcer")
    for accessible in walk(frame):
        if role(accessible) in ("invalid", "unknown"):
            fail(f"an object of role {role(accessible)} is in the tree: '{accessible.name}'")
    image, button, text = frame[0], frame[1], frame[2]
    if image.name != "Obrázek vývojového diagramu":
        fail(f"the picture is named '{image.name}'")
    if text.name != "Výklad":
        fail(f"the text panel is named '{text.name}'")
    if not button.description:
        fail("the button has no description")
    return button, text


def check_points(frame):
    component = frame.queryComponent()
    left, top, _, _ = component.getExtents(pyatspi.DESKTOP_COORDS)
    for name, (x, y), expected in POINTS:
        found = component.getAccessibleAtPoint(left + x, top + y, pyatspi.DESKTOP_COORDS)
        if found is not None and found == frame:
            found = None
        while found is not None and found.parent is not None and found.parent != frame:
            found = found.parent
        if role(found) != expected:
            fail(f"pointing at the {name} finds {role(found)} '{found.name if found else ''}', not {expected}")


def check_label_in_name(button, caption):
    if caption not in button.name:
        fail(f"the button's name '{button.name}' does not hold its caption '{caption}'")


def announced(text):
    return any(kind in ("notification", "announcement") and said == text for kind, said in heard)


def focused(accessible):
    return "focused" in states(accessible)


def read_a_line(text):
    """Tab into the text panel, read its next line with Down, Shift+Tab back."""
    press("Tab")
    if not pump(EVENT_TIMEOUT, lambda: focused(text)):
        fail("Tab does not reach the text panel")
        return
    print(f"  Tab: {heard}")
    panel = text.queryText()
    first_line = panel.getTextAtOffset(panel.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    before = panel.caretOffset
    press("Down")
    if not pump(EVENT_TIMEOUT, lambda: any(kind == "caret" for kind, _ in heard)):
        fail("the Down arrow moves no caret a screen reader follows")
    after = panel.caretOffset
    line = panel.getTextAtOffset(after, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    print(f"  Down: caret {before} -> {after}, line '{line.rstrip()}' (was '{first_line.rstrip()}')")
    if after <= before:
        fail("the Down arrow does not move to the next line")
    press("shift+Tab")
    if not pump(EVENT_TIMEOUT, lambda: focused(frame[1])):
        fail("Shift+Tab does not return to the button")
    print(f"  Shift+Tab: {heard}")


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()

frame = await_frame(TITLE)

button, text = check_tree(frame)
check_points(frame)
check_label_in_name(button, START_CAPTION)

# No window manager gives the window the keyboard: the client does, as a
# user's click into the window would.
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "DIAGRAMY"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
if not pump(EVENT_TIMEOUT, lambda: focused(button)):
    fail("the button does not have the focus at start")

for k, expected in enumerate(ANNOUNCEMENTS, 1):
    key = "Return" if k % 2 else "space"
    press(key)
    pressed = time.monotonic()
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"press {k}: no announcement '{expected}' within {EVENT_TIMEOUT} s")
    delay = time.monotonic() - pressed
    pump(0.3)  # what else the press brings
    said = "; ".join(f"{kind}: {what}" for kind, what in heard if kind != "caret")
    print(f"Press {k} ({key}), heard after {delay * 1000:.0f} ms: {said}", flush=True)
    check_label_in_name(button, NEXT_CAPTION)
    if k <= 10:
        if any(kind == "focus" for kind, _ in heard) or not focused(button):
            fail(f"press {k}: the focus left the button")
        if k == 3:
            read_a_line(text)
    else:
        if not pump(EVENT_TIMEOUT, lambda: focused(text)):
            fail("after the end the focus is not on the text panel")
        if "enabled" in states(button):
            fail("the button is still enabled after the end")
        shown = text.queryText().getText(0, -1)
        if shown != END_TEXT:
            fail(f"the text panel shows '{shown}' at the end")
        # The closing text is read with the arrows; Tab has nowhere to go
        # and must not type into it.
        heard.clear()
        press("Tab")
        pump(0.5)
        shown = text.queryText().getText(0, -1)
        if shown != END_TEXT or not focused(text):
            fail(f"after Tab at the end the text panel shows '{shown}', focused: {focused(text)}")
        panel = text.queryText()
        before = panel.caretOffset
        press("Right")
        if not pump(EVENT_TIMEOUT, lambda: any(kind == "caret" for kind, _ in heard)) or panel.caretOffset == before:
            fail("the arrows do not move through the closing text")
        print(f"  After the end: Tab types nothing; Right moves the caret {before} -> {panel.caretOffset}")

# The presenter's keys, from the end, where the focus is on the text panel.
MOVES = [
    (["Prior"], ANNOUNCEMENTS[9]),
    (["Prior"], ANNOUNCEMENTS[8]),
    (["Home"], "Úvod"),
    (["End"], ANNOUNCEMENTS[9]),
    (["5"], "Krok: 5"),
    (["Return"], ANNOUNCEMENTS[4]),
    (["b"], "Obrazovka je černá."),
    (["Next"], "Výklad je znovu vidět."),
    (["w"], "Obrazovka je bílá."),
    (["Next"], "Výklad je znovu vidět."),
    (["Next"], ANNOUNCEMENTS[5]),
]
for keys, expected in MOVES:
    press(*keys)
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"{' '.join(keys)}: no announcement '{expected}' within {EVENT_TIMEOUT} s")
    pump(0.3)
    said = "; ".join(f"{kind}: {what}" for kind, what in heard if kind != "caret")
    print(f"Key {' '.join(keys)}, heard: {said}", flush=True)
if not focused(button):
    fail("after going back from the end the focus is not on the button")


def find_alert():
    for accessible in pyatspi.Registry.getDesktop(0):
        for child in accessible or []:
            if child is not None and role(child) == "alert":
                return child
    return None


press("F1")
alert = None
if not pump(EVENT_TIMEOUT, lambda: find_alert() is not None):
    fail("F1 opens no alert with the key list")
else:
    alert = find_alert()
    labels = [a.name for a in walk(alert) if role(a) == "label"]
    print(f"F1: alert '{alert.name}', heard: {heard}, labels {labels}", flush=True)
    if not any("PageDown" in label and "další krok" in label for label in labels):
        fail(f"the key list does not read the keys: {labels}")
    press("Escape")
    if not pump(EVENT_TIMEOUT, lambda: find_alert() is None):
        fail("Escape does not close the key list")

check_tree(frame)
check_points(frame)
for stray in sorted(set(strays)):
    fail(f"an event came from an object outside the tree: {stray}")

finish("eleven presses, each announced while the focus stays; the presenter's moves announced;"
      " the key list read as an alert; names, roles and pointing hold")
