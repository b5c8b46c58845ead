#!/usr/bin/python3
"""A round of "Hádej" in the examples window as a screen reader meets it,
over AT-SPI.

Started by screen_reader_e2e.sh with the program opening the examples window
on "Největší ze tří čísel" (its values 3, 7, 5 prepared). Alt+H turns the
guessing on and says so; each Alt+K before a step that sets a variable or
takes a branch asks, with the focus in the field "Odpověď"; a number typed
and Enter, or the key A or N for a branch, is judged and the step told after
the verdict, the focus back on Krok; an answer that is no number is asked
again; the end says the score. Every text is checked whole, in order.

Prints what a screen-reader user hears at each press.

    examples_guess_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken  # noqa: E402

TITLE = " – Příklady – vývojové diagramy"
READY = "Příklad „Největší ze tří čísel“ je připraven ke spuštění."
# Each press: the keys (xdotool key) or the text typed and Enter, what is
# heard, and the control that must then have the focus.
ROUND = [
    (("alt+h",), None, "Hádání zapnuto: před každým krokem, který mění proměnnou nebo volí cestu, se zeptám, co se stane.",
     None),
    (("alt+k",), None, "Čtení a, b, c: a je nyní 3, b je nyní 7, c je nyní 5.", None),
    (("alt+k",), None, "Jakou hodnotu bude mít max?", "text Odpověď"),
    ((), "tři", "To není číslo. Napište prosím číslo, třeba 7 nebo 2 celé 5. Jakou hodnotu bude mít max?", None),
    ((), "5", "Ne, max bude 3. Přiřazení: max dostane hodnotu a. max je nyní 3.", "push button Krok"),
    (("alt+k",), None, "Kudy se půjde, ano, nebo ne? Klávesa A, nebo N.", "text Odpověď"),
    (("a",), None, "Správně. Podmínka: je b větší než max? Je 7 větší než 3? Ano.", "push button Krok"),
    (("alt+k",), None, "Jakou hodnotu bude mít max?", "text Odpověď"),
    ((), "7", "Správně. Přiřazení: max dostane hodnotu b. max je nyní 7.", "push button Krok"),
    (("alt+k",), None, "Kudy se půjde, ano, nebo ne? Klávesa A, nebo N.", "text Odpověď"),
    (("n",), None, "Správně. Podmínka: je c větší než max? Je 5 větší než 7? Ne.", "push button Krok"),
    (("alt+k",), None, "Výstup: největší je 7.", None),
    (("alt+k",), None, "Konec příkladu po 6 krocích. Hádání: uhodnuto 3 z\u00a04.", None),
]
EVENTS = ["object:state-changed:showing", "object:announcement", "object:state-changed:focused"]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []    # (kind, text) since the last press
focused = []  # "role name" of each focus change


def listen(event):
    try:
        kind, name = role(event.source), event.source.name
    except Exception:
        return
    said = spoken(event, kind, name)
    if not said:
        return
    heard.append(said)
    if said[0] not in ("notification", "announcement"):
        focused.append(said[1])


def announced(text):
    return any(kind in ("notification", "announcement") and said == text for kind, said in heard)


def key(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()
await_frame(TITLE, ending=True)
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Příklady"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
key("windowfocus", "--sync", window)
if not pump(EVENT_TIMEOUT, lambda: announced(READY)):
    fail(f"the example chosen is not said: no '{READY}'; heard {heard}")

for k, (keys, typed, expected, focus) in enumerate(ROUND, 1):
    heard.clear()
    focused.clear()
    if typed:
        key("type", "--delay", "50", typed)
        key("key", "--clearmodifiers", "Return")
    else:
        key("key", "--clearmodifiers", *keys)
    what = f"'{typed}' and Enter" if typed else "+".join(keys)
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"press {k} ({what}): no announcement '{expected}'; heard {heard}")
    pump(0.3)
    if focus and (not focused or focused[-1] != focus):
        fail(f"press {k} ({what}): the focus is not on '{focus}'; focus went to {focused}")
    print(f"{what}: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

finish(f"a round of Hádej heard whole: {len(ROUND)} presses, each question and verdict in words")
