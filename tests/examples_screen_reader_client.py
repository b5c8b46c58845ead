#!/usr/bin/python3
"""The examples window as a screen reader meets it, over AT-SPI.

Started by screen_reader_e2e.sh with the program opening the examples window
on the example "Největší ze tří čísel". Checks the names of the window's
controls, then presses Alt+K (Krok) until the run ends and checks that each
step is announced with the words of the run, in order. Prints what a
screen-reader user hears at each press.

    examples_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken, walk  # noqa: E402

# The window is titled with the example it opens.
TITLE = "Největší ze tří čísel – Příklady – vývojové diagramy"
NAMES = {"Příklady", "Vývojový diagram příkladu", "Pseudokód", "Proměnné", "Výstup", "Vstup", "Stav",
         "Rychlost (kroků za sekundu)", "Krok", "Spustit", "Znovu"}
ANNOUNCEMENTS = [
    "Vstup a, b, c. a je nyní 3. b je nyní 7. c je nyní 5.",
    "Příkaz max := a. max je nyní 3.",
    "Podmínka b > max: 7 > 3, ano.",
    "Příkaz max := b. max je nyní 7.",
    "Podmínka c > max: 5 > 7, ne.",
    "Výstup: největší je 7.",
    "Konec příkladu po 6 krocích.",
]
EVENTS = ["object:state-changed:showing", "object:announcement", "object:state-changed:focused"]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []


def listen(event):
    try:
        kind, name = role(event.source), event.source.name
    except Exception:
        return
    said = spoken(event, kind, name)
    if said:
        heard.append(said)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()

frame = await_frame(TITLE)

names = {accessible.name for accessible in walk(frame)}
for name in sorted(NAMES - names):
    fail(f"no control named '{name}'")
for accessible in walk(frame):
    if role(accessible) == "push button" and not accessible.description:
        fail(f"the button '{accessible.name}' has no description")

window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Příklady"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
pump(1)

for k, expected in enumerate(ANNOUNCEMENTS, 1):
    heard.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+k"], check=True)
    if not pump(EVENT_TIMEOUT, lambda: any(kind in ("notification", "announcement") and said == expected
                                           for kind, said in heard)):
        fail(f"press {k}: no announcement '{expected}'; heard {heard}")
    pump(0.2)
    print(f"Alt+K {k}: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

# The editor: a line typed with a fault is said once, after the pupil
# stops typing, not at every key.
# The file ends with a line end: Ctrl+End is on its empty line 12.
FAULT = "Řádek 13: očekávám „)“, ale je tu konec řádku"
subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+d", "ctrl+End", "Return"], check=True)
pump(1)
heard.clear()
subprocess.run(["xdotool", "type", "--delay", "60", "x := (1"], check=True)
pump(0.5)
if any(said == FAULT for _, said in heard):
    fail(f"the fault was said while typing; heard {heard}")
pump(3)
faults = [said for kind, said in heard if said == FAULT and kind in ("notification", "announcement")]
if len(faults) != 1:
    fail(f"the fault was said {len(faults)} times, not once; heard {heard}")
print("typed: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

finish(f"{len(ANNOUNCEMENTS)} steps announced by Alt+K; the controls are named; a typed fault said once")
