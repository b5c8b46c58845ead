#!/usr/bin/python3
"""The atlas window as a screen reader meets it over AT-SPI.

Started by screen_reader_e2e.sh with the program's arguments --atlas
--seed=2026. Listens from before the program starts; drives the window with
the keyboard alone (xdotool) and checks what a reader is given: each symbol
the arrows select, as a focused list item named by its name and sentence
and described by its picture in words; then a quiz whose every question
takes the focus, so that the question is heard first and its options after
it, whose right answers (with the lesson's note where the lesson draws the
symbol otherwise) and score are announced in words. Prints what a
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
    (None, "data (vstup, výstup). Data bez určení nosiče: vstup, který program čte, nebo výstup, který zapisuje.",
     "Rovnoběžník"),
    ("Down", "uložená data. Data uložená ve formě vhodné ke zpracování, bez určení nosiče.", "oblouk"),
    ("Next", "zpracování (příkaz). Operace, která mění hodnotu, tvar nebo umístění dat, "
     "například výpočet nebo přiřazení.", "Obdélník."),
    ("End", "výpustka. Vynechaná značka nebo skupina značek, jejichž druh ani počet není určen; kreslí se jen "
     "na spojnici nebo mezi spojnicemi.", "Tři tečky"),
]
# The quiz of seed 2026: the places of the right answers, and the first
# question in full. Answering 1 throughout gets three right. Question 6 asks
# for a loop limit, which the lesson draws as a hexagon: its answer says so.
RIGHT_PLACES = [3, 2, 1, 1, 3, 2, 3, 1, 2, 3]
FIRST_QUESTION = ("Otázka 1 z 10. Která značka to je? Značka: čárkovaná čára. "
                  "Možnost 1: Pruh se svislými boky, jehož horní i\u00a0spodní strana je stejná vlnovka. "
                  "Možnost 2: Plochý šestiúhelník")
FIRST_FEEDBACK = "Špatně. Správná je možnost 3: čárkovaná čára. Alternativní vztah"
LESSON_NOTE_QUESTION, LESSON_NOTE = 6, "Lekce kreslí začátek i\u00a0konec cyklu"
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


def question_heard(number):
    """The question `number` once it is heard, or None."""
    start = f"Otázka {number} z 10. "
    return next((said for _, said, _ in heard if said.startswith(start)), None)


def check_question(number):
    """The question is the first thing said after the key, as the focus on
    the question itself, and its options come after it."""
    kind, said, source = heard[0]
    if kind != "focus" or not said.startswith(f"Otázka {number} z 10. "):
        fail(f"question {number}: heard first {kind} '{said}', not the question")
    elif role(source) != "label":
        fail(f"question {number}: the question is a {role(source)}, not a label")
    elif " Možnost 1: " not in said:
        fail(f"question {number}: the options are not heard after the question: '{said}'")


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
if not pump(EVENT_TIMEOUT, lambda: question_heard(1)):
    fail(f"K: no question heard; heard {[(k, s) for k, s, _ in heard]}")
else:
    question = question_heard(1)
    print(f"K: {question}", flush=True)
    check_question(1)
    if not question.startswith(FIRST_QUESTION):
        fail(f"the first question is heard as '{question}'")
    if not question.endswith(" Odpovězte klávesou 1 až 4."):
        fail("the first question does not say how to answer")

for number, right in enumerate(RIGHT_PLACES, 1):
    press("1")
    expected = "Správně: " if right == 1 else "Špatně. "
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"question {number}: no '{expected}' announced; heard {[(k, s) for k, s, _ in heard]}")
    said = announced(expected) or ""
    print(f"1 on question {number}: {said}", flush=True)
    if number == 1 and not said.startswith(FIRST_FEEDBACK):
        fail(f"the first answer is announced as '{said}'")
    if f"možnost {right}" not in said:
        fail(f"question {number}: the right answer {right} is not said")
    if number == LESSON_NOTE_QUESTION and LESSON_NOTE not in said:
        fail(f"question {number}: the answer does not say how the lesson draws it: '{said}'")
    press("Return")
    if number == len(RIGHT_PLACES):
        if not pump(EVENT_TIMEOUT, lambda: announced(SCORE)):
            fail(f"after question {number}: no '{SCORE}' announced")
    elif not pump(EVENT_TIMEOUT, lambda: question_heard(number + 1)):
        fail(f"after question {number}: question {number + 1} not heard; heard {[(k, s) for k, s, _ in heard]}")
    else:
        print(f"Return: {question_heard(number + 1)}", flush=True)
        check_question(number + 1)

print(f"Return: {announced(SCORE)}", flush=True)
press("Escape")
if not pump(EVENT_TIMEOUT, lambda: focus_named(SELECTIONS[-1][1])):
    fail(f"Escape does not bring the focus back to the selected symbol; heard {[(k, s) for k, s, _ in heard]}")
print(f"Escape: {focus_named(SELECTIONS[-1][1]).name}")

finish("the atlas's symbols and the whole quiz heard in words")
