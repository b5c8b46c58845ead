#!/usr/bin/env bash
# A program written on the flowchart only, in the real program on its own
# Xvfb under openbox with xdotool: --edit on a file that does not exist
# yet, each symbol put on a flow line with Insert and the menu of symbols,
# its place to fill typed over after Enter took the cursor there, then
# Ctrl+S; the saved text is exactly the program. The screenshots are kept
# in the work folder when it fails.
#
#     e2e_chart.sh <program>
#
# Exits 77 (skipped) when there is no Xvfb or openbox to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { shoot "$window" failed 2>/dev/null || true; echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (scripts/install-deps installs it)"
for tool in xdotool xprop import setxkbmap; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test editor_pid wm_pid xvfb_pid
window=
start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")"
setxkbmap -layout cz,us 2>/dev/null || true
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
file=$work/dvojnasobek.vdg

keys() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
shoot() { import -window "$1" "png:$work/$2.png"; }
# The chart takes the focus by a click beside its picture, which selects
# nothing: the selection stays where the last insertion put it.
to_chart() { xdotool mousemove --window "$window" 256 600 click 1; sleep 0.4; }
# Insert on the selected flow line, the menu's n-th symbol (1 Vstup,
# 2 Výstup, 3 Příkaz, 4 Rozhodování (když), …), Enter to the editor's
# place to fill, typed over.
insert() {
  keys Insert
  local i
  for i in $(seq "$1"); do xdotool key Down; done
  keys Return
  keys Return
  xdotool type --delay 40 -- "$2"
  sleep 0.5
}

"$program" --edit "$file" >"$work/editor.log" 2>&1 &
editor_pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "Příklady" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/editor.log"; fail "--edit did not open the examples window"; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5

to_chart                 # "začátek" selected as the chart takes the focus
keys ctrl+Down           # the line from "začátek" to "konec"
insert 1 a               # čti a
to_chart
keys ctrl+Down           # the line below "čti a"
insert 4 'a > 1'         # když a > 1 … konec
to_chart
keys ctrl+Down           # its "ano" way
insert 2 'a * 2'         # vypiš a * 2 in its body
to_chart
keys End ctrl+Up         # the line into "konec", after the block
insert 2 a               # vypiš a
shoot "$window" written
keys ctrl+s
for _ in $(seq 30); do [ -s "$file" ] && break; sleep 0.1; done
expected=$'čti a\nkdyž a > 1\n    vypiš a * 2\nkonec\nvypiš a'
saved=$(cat "$file" 2>/dev/null || true)
[ "$saved" = "$expected" ] || fail "Ctrl+S wrote: $saved"
echo "a program written by Insert on the chart, saved exactly"
keep_work=0
