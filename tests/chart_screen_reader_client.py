#!/usr/bin/python3
"""The examples window's flowchart walked by keys as a screen reader meets
it, over AT-SPI.

Started by screen_reader_e2e.sh with the program opening the examples window
on "Největší ze tří čísel". Alt+Y and Tab bring the focus onto the chart,
named "Vývojový diagram", which selects "začátek"; then Down, Up, Right,
Left, Home, End and Ctrl+Down walk it (Left from the second decision into
the second column, past its connector), and each move must be announced in
words, exactly, with no operator symbol, while the chart's description
says the same place with the symbols' own texts.

Prints what a screen-reader user hears at each press.

    chart_screen_reader_client.py <ready file>

Exit status 0 when everything holds, 1 otherwise.
"""

import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

from atspi_client import await_frame, fail, finish, pump, role, spoken, walk  # noqa: E402

TITLE = " – Příklady – vývojové diagramy"
READY = "Příklad „Největší ze tří čísel“ je připraven ke spuštění."
DECISION_B = ("Rozhodování: je b větší než max? Ano vede na příkaz max dostane hodnotu b, "
              "ne vede na rozhodování je c větší než max.")
# Each press: the keys, the announcement, and the start of the chart's description.
WALK = [
    (["alt+y", "Tab"], "Začátek, vede na vstup čti a, b, c.", "Začátek"),
    (["Down"], "Vstup čti a, b, c, vede na příkaz max dostane hodnotu a.", "Vstup čti a, b, c"),
    (["Down"], "Příkaz max dostane hodnotu a, vede na rozhodování je b větší než max.", "Příkaz max := a"),
    (["Down"], DECISION_B, "Rozhodování: je b > max."),
    (["Right"], "Příkaz max dostane hodnotu b, vede na rozhodování je c větší než max.", "Příkaz max := b"),
    (["Up"], DECISION_B, "Rozhodování: je b > max."),
    (["Left"], ("Rozhodování: je c větší než max? Ano vede na příkaz max dostane hodnotu c, "
                "ne vede na výstup vypiš největší je, max."), "Rozhodování: je c > max."),
    (["Left"], "Spojka 1, pokračuje ve druhém sloupci. Výstup vypiš největší je, max, vede na konec.",
     "Spojka 1, pokračuje ve druhém sloupci. Výstup vypiš"),
    (["End"], "Konec.", "Konec."),
    (["Home"], "Začátek, vede na vstup čti a, b, c.", "Začátek"),
    (["ctrl+Down"], "Spojnice ze začátku do vstupu čti a, b, c.", "Spojnice ze začátku do vstupu"),
]
SYMBOLS = [":=", "<", ">", "≤", "≥", "≠", "=", "+", " - ", "*", "/", "\""]
EVENTS = ["object:state-changed:showing", "object:announcement", "object:state-changed:focused"]
EVENT_TIMEOUT = 15

ready_file = sys.argv[1]
heard = []      # (kind, text) since the last press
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
    if said[0] not in ("notification", "announcement"):
        focused.append(said[1])


def announced(text):
    return any(kind in ("notification", "announcement") and said == text for kind, said in heard)


def key(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


pyatspi.Registry.registerEventListener(listen, *EVENTS)
open(ready_file, "w").close()

frame = await_frame(TITLE, ending=True)
chart = next((a for a in walk(frame) if a.name == "Vývojový diagram"), None)
if chart is None:
    fail("no control named 'Vývojový diagram'")
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Příklady"],
                        check=True, capture_output=True, text=True).stdout.split()[0]
key("windowfocus", "--sync", window)
if not pump(EVENT_TIMEOUT, lambda: announced(READY)):
    fail(f"the example chosen is not said: no '{READY}'; heard {heard}")

for k, (keys, expected, described) in enumerate(WALK, 1):
    heard.clear()
    focused.clear()
    key("key", "--clearmodifiers", *keys)
    what = "+".join(keys)
    if not pump(EVENT_TIMEOUT, lambda: announced(expected)):
        fail(f"press {k} ({what}): no announcement '{expected}'; heard {heard}")
    for symbol in SYMBOLS:
        if symbol in expected:
            fail(f"'{expected}' gives the voice the symbol '{symbol}'")
    if k == 1 and not any(name.endswith("Vývojový diagram") for name in focused):
        fail(f"Tab did not bring the focus onto the chart; focus went to {focused}")
    description = chart.description if chart is not None else ""
    if not description.startswith(described):
        fail(f"press {k} ({what}): the chart's description is '{description}', not '{described}…'")
    print(f"{what}: " + "; ".join(f"{kind}: {said}" for kind, said in heard), flush=True)

finish(f"{len(WALK)} moves on the chart announced in words, its description the place")
