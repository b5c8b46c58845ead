#!/usr/bin/python3
"""A task solved as a pupil solves it, over AT-SPI and the keyboard.

Started by screen_reader_e2e.sh (under openbox) with the program opening
data/ulohy/3_nejvetsi.vdu by --task. The pupil types a wrong solution
under the task's starting text with xdotool and presses Ctrl+Enter: the
result is read back from the window's accessible tree, the first thing
announced after the press is the result whole, a failed visible test
offers "Krokovat test 1", and the solution is saved in the pupil's folder.
Then the solution is fixed the same way, and every test passes.

    task_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken, walk  # noqa: E402

TITLE = " – Příklady – vývojové diagramy"
NAMES = {"Úloha", "Zadání", "Zkontrolovat", "Pseudokód"}
STARTING = "čti a, b, c"
WRONG_TYPED = "vypiš a"
WRONG_RESULT = ["Prošlo 3 z 5 testů.",
                "Test 1 (3, 7, 5): neprošel, očekáváno „7“, vypsáno „3“.",
                "Skryté testy: prošlo 3 z 4."]
# The greatest of three without a "když": max(x, y) = (x + y + |x − y|) / 2.
FIXED_TYPED = ["m := (a + b + abs(a - b)) / 2", "vypiš (m + c + abs(m - c)) / 2"]
FIXED_RESULT = ["Prošlo 5 z 5 testů.", "Test 1 (3, 7, 5): prošel.", "Skryté testy: prošlo 4 z 4."]
EVENTS = ["object:state-changed:showing", "object:announcement", "object:state-changed:focused"]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
solution = os.path.join(os.path.dirname(os.path.abspath(ready_file)), "data", "vyvojove-diagramy", "priklady",
                        "3_nejvetsi.vdg")
told = []  # (time, text) of every announcement


def listen(event):
    try:
        said = spoken(event, role(event.source), event.source.name)
    except Exception:
        return
    if said and said[0] in ("notification", "announcement"):
        told.append((time.monotonic(), said[1]))


def key(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def typed(line):
    key("type", "--delay", "50", "--", line)


def named(name):
    return next((a for a in walk(frame) if a.name == name), None)


def text_of(name):
    accessible = named(name)
    return accessible.queryText().getText(0, -1) if accessible is not None else None


def showing_buttons():
    return {a.name for a in walk(frame)
            if role(a) == "push button" and a.getState().contains(pyatspi.STATE_SHOWING)}


def file_text(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read()
    except OSError:
        return None


def check(step, lines, saved):
    """Ctrl+Enter: the result shown as `lines`, told first and whole, and
    the solution saved as `saved`."""
    pump(3)  # what typing said is past
    pressed = time.monotonic()
    key("key", "--clearmodifiers", "ctrl+Return")
    whole = " ".join(lines)
    if not pump(EVENT_TIMEOUT, lambda: any(text == whole for at, text in told if at > pressed)):
        fail(f"{step}: the result is not announced whole as '{whole}'; told {[t for at, t in told if at > pressed]}")
    after = [text for at, text in told if at > pressed]
    if after and after[0] != whole:
        fail(f"{step}: '{after[0]}' is told before the result")
    shown = text_of("Výsledek kontroly")
    if shown != "\n".join(lines):
        fail(f"{step}: the results panel reads {shown!r}")
    if file_text(solution) != saved:
        fail(f"{step}: the solution saved is {file_text(solution)!r}, not {saved!r}")
    print(f"{step}: told {after}", flush=True)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()
frame = await_frame(TITLE, ending=True)

names = {accessible.name for accessible in walk(frame)}
for name in sorted(NAMES - names):
    fail(f"no control named '{name}'")
button = named("Zkontrolovat")
if button is not None and not button.description:
    fail("the button Zkontrolovat has no description")
if not pump(EVENT_TIMEOUT, lambda: text_of("Pseudokód") == STARTING):
    fail(f"the editor holds {text_of('Pseudokód')!r}, not the task's starting text")

subprocess.run(["setxkbmap", "-layout", "cz,us"], check=False)  # the Czech letters on keys of their own
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Příklady"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
key("windowactivate", "--sync", window)
pump(1)

# Wrong: the first number, not the greatest.
key("key", "--clearmodifiers", "ctrl+End", "Return")
typed(WRONG_TYPED)
check("wrong solution", WRONG_RESULT, STARTING + "\n" + WRONG_TYPED)
if "Krokovat test 1" not in showing_buttons():
    fail(f"no 'Krokovat test 1' for the failed visible test; buttons {sorted(showing_buttons())}")

# Fixed: the typed line taken back, the right ones typed.
key("windowactivate", "--sync", window)
key("key", "--clearmodifiers", "ctrl+End", *["BackSpace"] * len(WRONG_TYPED))
typed(FIXED_TYPED[0])
key("key", "--clearmodifiers", "Return")
typed(FIXED_TYPED[1])
check("fixed solution", FIXED_RESULT, "\n".join([STARTING] + FIXED_TYPED))
if any(name.startswith("Krokovat test") for name in showing_buttons()):
    fail(f"a test to step is offered when all pass; buttons {sorted(showing_buttons())}")

finish("a wrong solution typed, checked by Ctrl+Enter and its result told first and whole; fixed, all tests pass")
