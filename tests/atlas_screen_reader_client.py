#!/usr/bin/python3
"""The atlas window as a screen reader meets it over AT-SPI.

Started by screen_reader_e2e.sh with the program's arguments --atlas
--seed=2026. Listens from before the program starts; drives the window with
the keyboard alone (xdotool) and checks what a reader is given: each symbol
the arrows select, as a focused list item named by its name and sentence
and described by its picture in words; then a quiz whose questions,
options, right answers and score are announced in words. Prints what a
screen-reader user hears at each key.

    atlas_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role  # noqa: E402

TITLE = "Přehled značek – vývojové diagramy"
# What the arrows select from the start: (key, name. sentence, a piece of
# the picture in words).
SELECTIONS = [
    (None, "data (vstup/výstup). Data bez určení nosiče: vstup, který program čte, nebo výstup, který zapisuje.",
     "Rovnoběžník"),
    ("Down", "uložená data. Data uložená ve formě vhodné ke zpracování, bez určení nosiče.", "oblouk"),
    ("Next", "zpracování (příkaz). Operace, která mění hodnotu, tvar nebo umístění dat, "
     "například výpočet nebo přiřazení.", "Obdélník."),
    ("End", "výpustka. Vynechaná část diagramu, například opakující se značky.", "Tři tečky"),
]
# The quiz of seed 2026: the places of the right answers, and the first
# question in full. Answering 1 throughout gets three right.
RIGHT_PLACES = [3, 2, 1, 1, 3, 2, 3, 1, 2, 3]
FIRST_QUESTION = ("Otázka 1 z 10. Která značka to je? Značka: čárkovaná spojnice. Možnosti: "
                  "1: Pruh se svislými boky")
FIRST_FEEDBACK = "Chyba. Správná odpověď je 3: čárkovaná spojnice."
SCORE = "Výsledek: 3 z 10 správně"
EVENTS = [
    "object:state-changed:showing",
    "object:state-changed:focused",
    "object:announcement",
]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []  # (event kind, text, the object) since the last key press


def listen(event):
    source = event.source
    try:
        kind, name = role(source), source.name
    except Exception:
        return
    if event.type == "object:announcement":
        heard.append(("announcement", str(event.any_data), source))
    elif event.type == "object:state-changed:showing" and event.detail1 == 1 and kind == "notification":
        heard.append(("announcement", name, source))
    elif event.type == "object:state-changed:focused" and event.detail1 == 1:
        heard.append(("focus", name, source))


def press(key):
    heard.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def selected_child(accessible):
    try:
        selection = accessible.querySelection()
    except NotImplementedError:
        return None
    return selection.getSelectedChild(0) if selection.nSelectedChildren > 0 else None


def focus_named(name):
    """The list item named `name` that took the focus, itself or as the
    selected item of the list that took it (which a reader speaks then)."""
    for kind, said, source in heard:
        if kind != "focus":
            continue
        if said == name:
            return source
        if role(source) == "list":
            child = selected_child(source)
            if child is not None and child.name == name:
                return child
    return None


def announced(start):
    return next((said for kind, said, _ in heard if kind == "announcement" and said.startswith(start)), None)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()

frame = await_frame(TITLE)

window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Přehled značek"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
heard.clear()
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

for key, name, picture in SELECTIONS:
    if key:
        press(key)
    if not pump(EVENT_TIMEOUT, lambda: focus_named(name)):
        fail(f"{key or 'start'}: no focus on '{name}'; heard {[(k, s) for k, s, _ in heard]}")
        continue
    item = focus_named(name)
    print(f"{key or 'Start'}: {role(item)} '{item.name}' — {item.description}", flush=True)
    if role(item) != "list item":
        fail(f"'{name}' is a {role(item)}, not a list item")
    if picture not in item.description:
        fail(f"'{name}' is described as '{item.description}', without '{picture}'")

press("k")
if not pump(EVENT_TIMEOUT, lambda: announced("Otázka 1 z 10")):
    fail("K: no question announced")
else:
    question = announced("Otázka 1 z 10")
    print(f"K: {question}", flush=True)
    if not question.startswith(FIRST_QUESTION):
        fail(f"the first question is announced as '{question}'")
    if "Odpovězte klávesou 1 až 4." not in question:
        fail("the first question does not say how to answer")

for number, right in enumerate(RIGHT_PLACES, 1):
    press("1")
    expected = "Správně" if right == 1 else "Chyba"
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"question {number}: no '{expected}' announced; heard {[(k, s) for k, s, _ in heard]}")
    said = announced(expected) or ""
    print(f"1 on question {number}: {said}", flush=True)
    if number == 1 and not said.startswith(FIRST_FEEDBACK):
        fail(f"the first answer is announced as '{said}'")
    if f" {right}: " not in said:
        fail(f"question {number}: the right answer {right} is not said")
    press("Return")
    following = SCORE if number == len(RIGHT_PLACES) else f"Otázka {number + 1} z 10"
    if not pump(EVENT_TIMEOUT, lambda: announced(following)):
        fail(f"after question {number}: no '{following}' announced")

print(f"Return: {announced(SCORE)}", flush=True)
press("Escape")
if not pump(EVENT_TIMEOUT, lambda: focus_named(SELECTIONS[-1][1])):
    fail(f"Escape does not bring the focus back to the selected symbol; heard {[(k, s) for k, s, _ in heard]}")
print(f"Escape: {focus_named(SELECTIONS[-1][1]).name}")

finish("the atlas's symbols and the whole quiz heard in words")
