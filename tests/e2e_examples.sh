#!/usr/bin/env bash
# The examples window of the real program on its own Xvfb, driven by keys
# alone: F2 in the lesson window opens it; Alt+K steps, and each step moves
# the yellow of the running symbol and the marked line; Alt+S runs the
# example to its end at the fastest speed; Alt+Z starts it over; Ctrl+P
# opens the print dialog of the example and "Uložit jako PDF" (Alt+P)
# writes it where the file dialog is told. The screenshots are kept in the
# work folder when the test fails.
#
#     e2e_examples.sh <program> <lesson folder> <example file>
#
# Exits 77 (skipped) when there is no Xvfb to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
example=$(realpath -e "$3")
skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in xdotool import convert pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test lesson_pid app_pid xvfb_pid
start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime" "$work/data"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir -p "$work/data/vyvojove-diagramy/priklady"
cp "$example" "$work/data/vyvojove-diagramy/priklady/"

await_window() {  # name: prints the window's id once it is shown
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
# The window's picture, and the number of its pixels of the running
# symbol's yellow (the marked line of pseudo-code is that yellow too).
shoot() { import -window "$window" "png:$work/$1.png"; }
yellow() {
  convert "$work/$1.png" -alpha off -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
    -format '%[fx:round(mean*w*h)]' info:
}
# Where the yellow lies: its bounding box in the picture.
yellow_box() {
  convert "$work/$1.png" -alpha off -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' -trim \
    -format '%wx%h%O' info:
}

# F2 in the lesson window opens the examples, with the user's example listed.
(cd "$lessons" && exec "$program") >"$work/lesson.log" 2>&1 &
lesson_pid=$!
lesson=$(await_window "VÝVOJOVÉ DIAGRAMY") || fail "the lesson window did not show"
xdotool windowfocus --sync "$lesson"
keys F2
window=$(await_window "Příklady") || fail "F2 did not open the examples window"
xdotool windowfocus --sync "$window"
sleep 0.5
shoot ready
[ "$(yellow ready)" -gt 100 ] || fail "no yellow start terminal when ready"
ready_box=$(yellow_box ready)

keys alt+k
shoot step1
keys alt+k
shoot step2
box1=$(yellow_box step1)
box2=$(yellow_box step2)
[ "$box1" != "$ready_box" ] && [ "$box2" != "$box1" ] || fail "Krok did not move the yellow: $ready_box, $box1, $box2"

keys alt+r End      # the fastest speed
keys alt+s
sleep 3
shoot end
kill -0 "$lesson_pid" 2>/dev/null || { cat "$work/lesson.log"; fail "the program is gone"; }
end_box=$(yellow_box end)
[ "$end_box" != "$box2" ] || fail "Spustit did not run on"
keys alt+z
shoot again
[ "$(yellow_box again)" = "$ready_box" ] || fail "Znovu did not start over: $(yellow_box again), not $ready_box"

# Ctrl+P: the system's print dialog for the example; Escape cancels it.
keys ctrl+p
await_window "Tisk – diagram příkladu" >/dev/null || fail "Ctrl+P did not open the print dialog"
keys Escape
# Alt+P, the first version, and the file dialog told where to save.
xdotool windowfocus --sync "$window"
keys alt+p
keys Down Return
await_window "Uložit jako PDF" >/dev/null || fail "Uložit jako PDF did not ask for a file"
keys ctrl+a
xdotool type --delay 20 "$work/handout.pdf"
keys Return
for _ in $(seq 50); do [ -s "$work/handout.pdf" ] && break; sleep 0.1; done
sleep 0.5
pdfinfo "$work/handout.pdf" | grep -q "Page size: *595.* x 84[12].* (A4)" || fail "no A4 handout was saved"
title=$(sed -n 's/^název: *//p' "$example")
pdftotext "$work/handout.pdf" - | grep -qF "$title" || fail "the saved handout is not of \"$title\""

# The file manager's way: the file as the only argument opens it directly.
XDG_DATA_HOME="$work/empty" "$program" "$example" >"$work/file.log" 2>&1 &
app_pid=$!
await_window "Příklady" >/dev/null || { cat "$work/file.log"; fail "a .vdg argument did not open the examples"; }
echo "the examples window opened by F2 and by a file, stepped, ran and started over by keys"
keep_work=0
