#!/usr/bin/env bash
# End-to-end run of the real program on its own Xvfb: start it in the lesson
# folder, click the lesson button eleven times as a user would, check that
# the window then shows the end of the presentation exactly as the window
# driven in-process does, close it and expect a clean exit.
#
#     e2e_smoke.sh <program> <lesson folder> <e2e_reference> <e2e_close_window>
#
# Exits 77 (skipped) when there is no Xvfb to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
reference=$(realpath -e "$3")
close_window=$(realpath -e "$4")

# The window's layout without a window manager: client area and controls.
window_size=800x600
panel_box=(496 39 289 512)     # x y width height of the text panel
button_box=(496 8 289 25)      # and of the lesson button
clicks=11
pause=0.3                      # between clicks: each step's 100 ms timer runs
caret_allowance=100            # pixels a blinking caret may differ by
distinct_minimum=1000          # pixels by which a different text must differ

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
for file in "$program" "$reference" "$close_window"; do
  [ -x "$file" ] || fail "not an executable: $file"
done
[ -d "$lessons" ] || fail "no lesson folder: $lessons"

begin_test app_pid xvfb_pid

start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi
echo "Xvfb on $DISPLAY"

# Pixels of a box of the screen; the box is x y width height.
shoot() {
  local x=$1 y=$2 width=$3 height=$4 file=$5
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "png:$file"
}
# Number of pixels by which two pictures of one size differ.
differing() {
  local count
  # compare exits 1 when the pictures differ; the count goes to stderr.
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}

"$reference" "$lessons" "$work/panel-reference.png" "$work/button-reference.png" \
  >"$work/reference.log" 2>&1 || { cat "$work/reference.log"; fail "the reference window could not be made"; }

(cd "$lessons" && exec "$program") >"$work/program.log" 2>&1 &
app_pid=$!
alive() {
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone $1"; }
}

window=
for _ in $(seq 100); do
  alive "before its window appeared"
  window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name 'DIAGRAMY' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window of the program within 20 s"
title=$(xdotool getwindowname "$window")
[ "$title" = "VÝVOJOVÉ DIAGRAMY" ] || fail "window title is '$title'"

info=$(xwininfo -id "$window")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
size=$(sed -n 's/^ *Width: *//p' <<<"$info")x$(sed -n 's/^ *Height: *//p' <<<"$info")
[ "$size" = "$window_size" ] || fail "client area is $size, not $window_size"
echo "Window $window at $left,$top, $size"

panel_at() { shoot $((left + panel_box[0])) $((top + panel_box[1])) "${panel_box[2]}" "${panel_box[3]}" "$1"; }
button_at() { shoot $((left + button_box[0])) $((top + button_box[1])) "${button_box[2]}" "${button_box[3]}" "$1"; }

button_x=$((button_box[0] + button_box[2] / 2))
button_y=$((button_box[1] + button_box[3] / 2))
for click in $(seq "$clicks"); do
  xdotool mousemove --window "$window" "$button_x" "$button_y" click 1
  sleep "$pause"
  alive "after click $click"
  if [ "$click" -eq $((clicks - 1)) ]; then
    panel_at "$work/panel-before-end.png"
    button_at "$work/button-before-end.png"
  fi
done

# The end tick runs 100 ms after the last click; under load it may be late.
panel_diff=
button_diff=
for _ in $(seq 20); do
  panel_at "$work/panel-end.png"
  button_at "$work/button-end.png"
  panel_diff=$(differing "$work/panel-reference.png" "$work/panel-end.png")
  button_diff=$(differing "$work/button-reference.png" "$work/button-end.png")
  [ "$panel_diff" -le "$caret_allowance" ] && [ "$button_diff" -le "$caret_allowance" ] && break
  sleep 0.25
done
panel_before=$(differing "$work/panel-reference.png" "$work/panel-before-end.png")
button_before=$(differing "$work/button-reference.png" "$work/button-before-end.png")
echo "Text panel differs from the end by $panel_before pixels before the last click, by $panel_diff after it"
echo "Lesson button differs from the end by $button_before pixels before the last click, by $button_diff after it"

# The comparison must tell the end from the step before it.
[ "$panel_before" -ge "$distinct_minimum" ] || fail "the text panel before the end looks like the end"
[ "$button_before" -ge "$((caret_allowance + 1))" ] || fail "the lesson button before the end looks like the end"
[ "$panel_diff" -le "$caret_allowance" ] || fail "the text panel does not show the end of the presentation"
[ "$button_diff" -le "$caret_allowance" ] || fail "the lesson button is not disabled at the end"
alive "at the end"

"$close_window" "$window" || fail "could not ask the window to close"
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 5 s after its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the program exited with status $status"; }

keep_work=0
echo "PASS: $clicks clicks reach the end of the presentation; the window closes cleanly"
