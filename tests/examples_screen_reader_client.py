#!/usr/bin/python3
"""The examples window as a screen reader meets it, over AT-SPI.

Started by screen_reader_e2e.sh with the program opening the examples window
on one example; which one is read from its pseudo-code:

- "Největší ze tří čísel" (its values prepared): checks the names of the
  window's controls, then presses Alt+K (Krok) until the run ends and checks
  that each step is announced in words, in order, with no operator symbol
  and never two announcements within a second.
- "Dvojnásobek" (tests/screen_reader_asks.vdg, no values prepared): Alt+K
  on "čti n" moves the focus into the field and says that it waits; the
  value is typed there, and the focus goes back to Krok, not to the
  pseudo-code; at the end the focus is not on Znovu.

In both, choosing another example in the list says which one it is.

Prints what a screen-reader user hears at each press.

    examples_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken, walk  # noqa: E402

# The window's title ends so; the example it opens stands before.
TITLE = " – Příklady – vývojové diagramy"
NAMES = {"Příklady", "Vývojový diagram", "Pseudokód", "Proměnné", "Výstup", "Vstup", "Stav",
         "Rychlost (kroků za sekundu)", "Krok", "Spustit", "Znovu"}
STEPPED = {
    "ready": "Příklad „Největší ze tří čísel“ je připraven ke spuštění.",
    "presses": [
        ("Čtení a, b, c: a je nyní 3, b je nyní 7, c je nyní 5.", None),
        ("Přiřazení: max dostane hodnotu a. max je nyní 3.", None),
        ("Podmínka: je b větší než max? Je 7 větší než 3? Ano.", None),
        ("Přiřazení: max dostane hodnotu b. max je nyní 7.", None),
        ("Podmínka: je c větší než max? Je 5 větší než 7? Ne.", None),
        ("Výstup: největší je 7.", None),
        ("Konec příkladu po 6 krocích.", None),
    ],
}
# Each press: the key, what is typed before it, the announcement, and the
# control that must then have the focus (role and name).
ASKING = {
    "ready": "Příklad „Dvojnásobek“ je připraven ke spuštění.",
    "presses": [
        ("Čtení: zadejte hodnotu proměnné n.", "text Vstup"),
        ("Čtení n: n je nyní 3 celé 5.", "push button Krok"),
        ("Výstup: 7.", None),
        ("Konec příkladu po 2 krocích.", "text Výstup"),
    ],
    "typed": {1: "3,5"},
}
SYMBOLS = [":=", "<", ">", "≤", "≥", "≠", "=", "+", " - ", "*", "/", "\""]
MINIMUM_GAP = 0.95  # seconds between two announcements, with the bus's jitter
EVENTS = ["object:state-changed:showing", "object:announcement", "object:state-changed:focused"]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []      # (kind, text) since the last press
told = []       # (time, text) of every announcement
focused = []    # "role name" of each focus change


def listen(event):
    try:
        kind, name = role(event.source), event.source.name
    except Exception:
        return
    said = spoken(event, kind, name)
    if not said:
        return
    heard.append(said)
    if said[0] in ("notification", "announcement"):
        told.append((time.monotonic(), said[1]))
    else:
        focused.append(said[1])


def announced(text):
    return any(kind in ("notification", "announcement") and said == text for kind, said in heard)


def key(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()

frame = await_frame(TITLE, ending=True)

names = {accessible.name for accessible in walk(frame)}
for name in sorted(NAMES - names):
    fail(f"no control named '{name}'")
for accessible in walk(frame):
    if role(accessible) == "push button" and not accessible.description:
        fail(f"the button '{accessible.name}' has no description")
code = next((a for a in walk(frame) if a.name == "Pseudokód"), None)
source = code.queryText().getText(0, -1) if code is not None else ""
scenario = ASKING if "Dvojnásobek" in source else STEPPED

window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Příklady"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
key("windowfocus", "--sync", window)
if not pump(EVENT_TIMEOUT, lambda: announced(scenario["ready"])):
    fail(f"the example chosen is not said: no '{scenario['ready']}'; heard {heard}")
print("Opened: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

for k, (expected, focus) in enumerate(scenario["presses"], 1):
    heard.clear()
    focused.clear()
    typed = scenario.get("typed", {}).get(k - 1)
    if typed:
        key("type", "--delay", "50", typed)
        key("key", "--clearmodifiers", "Return")
    else:
        key("key", "--clearmodifiers", "alt+k")
    what = f"'{typed}' and Enter" if typed else "Alt+K"
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"press {k} ({what}): no announcement '{expected}'; heard {heard}")
    pump(0.3)
    if focus and (not focused or focused[-1] != focus):
        fail(f"press {k} ({what}): the focus is not on '{focus}'; focus went to {focused}")
    if "push button Znovu" in focused:
        fail(f"press {k} ({what}): the focus landed on Znovu")
    print(f"{what} {k}: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

# The list says which example is chosen: Alt+Y, then End and Home, of which
# at least one chooses another example than the one open.
heard.clear()
key("key", "--clearmodifiers", "alt+y")
pump(0.5)
for list_key in ("End", "Home"):
    key("key", list_key)
    pump(2.5)
chosen = [said for kind, said in heard if kind in ("notification", "announcement") and said.startswith("Příklad „")]
if not chosen:
    fail(f"choosing in the list says nothing; heard {heard}")
print("Alt+Y, End, Home: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

# The editor: a line typed with a fault is said once, after the pupil
# stops typing, not at every key. Typed at the end of whichever example
# the list chose last.
FAULT = "očekávám „)“, ale je tu konec řádku"
key("key", "--clearmodifiers", "alt+d", "ctrl+End", "Return")
pump(1.5)
heard.clear()
key("type", "--delay", "60", "x := (1")
pump(0.5)
if any(said.endswith(FAULT) for _, said in heard):
    fail(f"the fault was said while typing; heard {heard}")
pump(3)
faults = [said for kind, said in heard
          if said.startswith("Řádek ") and said.endswith(FAULT) and kind in ("notification", "announcement")]
if len(faults) != 1:
    fail(f"the fault was said {len(faults)} times, not once; heard {heard}")
print("typed: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

for _, text in told:
    for symbol in SYMBOLS:
        if symbol in text:
            fail(f"'{text}' gives the voice the symbol '{symbol}'")
for (before, _), (after, text) in zip(told, told[1:]):
    if after - before < MINIMUM_GAP:
        fail(f"'{text}' came {after - before:.2f} s after the announcement before it")

finish(f"{len(scenario['presses'])} presses announced in words, a second apart at least; the controls are named;"
       " a typed fault said once")
