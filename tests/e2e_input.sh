#!/usr/bin/env bash
# The real program on its own Xvfb, pressed as an impatient pupil would:
#  1. Enter held for 1.2 s on the lesson button (the X server repeats it
#     25 times a second after 0.6 s), then Space held as long, then eight
#     single clicks: the presentation must be at step 10, not at its end,
#     with the button enabled; then a double click as the eleventh click
#     must end it.
#  2. A new start and four triple clicks: the end must be reached.
#  3. A new start and 50 clicks 20 ms apart: the end must be reached.
# "The end" is the text panel and the lesson button as the in-process
# reference window shows them at the end of the presentation.
#
#     e2e_input.sh <program> <lesson folder> <e2e_reference> <e2e_close_window>
#
# Exits 77 (skipped) when there is no Xvfb to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
reference=$(realpath -e "$3")
close_window=$(realpath -e "$4")

panel_box=(496 39 289 512)     # x y width height of the text panel
button_box=(496 8 289 25)      # and of the lesson button
pause=0.3                      # between single clicks: each step's 100 ms timer runs
caret_allowance=100            # pixels a blinking caret may differ by
distinct_minimum=1000          # pixels by which a different text must differ

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test app_pid xvfb_pid

# -ardelay/-arinterval: the X server's key repeat, as on a desktop.
start_xvfb -ardelay 600 -arinterval 40 || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi
echo "Xvfb on $DISPLAY"

shoot() {
  local x=$1 y=$2 width=$3 height=$4 file=$5
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "png:$file"
}
differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}

"$reference" "$lessons" "$work/panel-end.png" "$work/button-end.png" \
  >"$work/reference.log" 2>&1 || { cat "$work/reference.log"; fail "the reference window could not be made"; }

window=
left=
top=
start_program() {
  (cd "$lessons" && exec "$program") >>"$work/program.log" 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq 100); do
    alive "before its window appeared"
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name 'DIAGRAMY' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window of the program within 20 s"
  local info
  info=$(xwininfo -id "$window")
  left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  # The pointer rests on the lesson button, which has the keyboard focus.
  xdotool mousemove --window "$window" $((button_box[0] + button_box[2] / 2)) $((button_box[1] + button_box[3] / 2))
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
alive() {
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone $1"; }
}
stop_program() {
  "$close_window" "$window" || fail "could not ask the window to close"
  for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 5 s after its window was closed"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the program exited with status $status"; }
}

# Pixels by which the text panel and the lesson button differ from the end.
from_end() {
  local name=$1
  shoot $((left + panel_box[0])) $((top + panel_box[1])) "${panel_box[2]}" "${panel_box[3]}" "$work/panel-$name.png"
  shoot $((left + button_box[0])) $((top + button_box[1])) "${button_box[2]}" "${button_box[3]}" "$work/button-$name.png"
  echo "$(differing "$work/panel-end.png" "$work/panel-$name.png") $(differing "$work/button-end.png" "$work/button-$name.png")"
}
expect_not_end() {
  local panel button
  read -r panel button <<<"$(from_end "$1")"
  echo "$1: text panel differs from the end by $panel pixels, the button by $button"
  [ "$panel" -ge "$distinct_minimum" ] || fail "$1: the text panel already shows the end"
  [ "$button" -gt "$caret_allowance" ] || fail "$1: the lesson button is already disabled"
}
# The end tick runs 100 ms after the last click; under load it may be late.
expect_end() {
  local panel button
  for _ in $(seq 20); do
    read -r panel button <<<"$(from_end "$1")"
    [ "$panel" -le "$caret_allowance" ] && [ "$button" -le "$caret_allowance" ] && break
    sleep 0.25
  done
  echo "$1: text panel differs from the end by $panel pixels, the button by $button"
  [ "$panel" -le "$caret_allowance" ] || fail "$1: the text panel does not show the end of the presentation"
  [ "$button" -le "$caret_allowance" ] || fail "$1: the lesson button is not disabled at the end"
}

echo "== Enter and Space held for 1.2 s each, eight clicks, then a double click"
start_program
for key in Return space; do
  xdotool keydown "$key"
  sleep 1.2
  xdotool keyup "$key"
  sleep "$pause"
  alive "after the held $key"
done
for _ in $(seq 8); do
  xdotool click 1
  sleep "$pause"
done
expect_not_end "after the held keys and eight clicks"
xdotool click --repeat 2 --delay 50 1
expect_end "after the double click"
alive "at the end"
stop_program

echo "== four triple clicks"
start_program
for _ in $(seq 4); do
  xdotool click --repeat 3 --delay 50 1
  sleep "$pause"
done
expect_end "after four triple clicks"
alive "at the end"
stop_program

echo "== 50 clicks 20 ms apart"
start_program
xdotool click --repeat 50 --delay 20 1
expect_end "after 50 fast clicks"
alive "at the end"
stop_program

keep_work=0
echo "PASS: a held Enter or Space is one press; double, triple and fast clicks reach the end"
