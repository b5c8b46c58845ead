#!/usr/bin/env bash
# The examples window shown to a class on a 1920 x 1080 screen under
# openbox: F11 puts it in full screen, Ctrl+plus twice zooms it to 1.5, and
# the chart grows with it (the yellow start terminal up to half as wide
# again: a chart that would not fit at 1.5 is shown smaller, in one column
# rather than two at the full zoom), laid out anew for the full screen. That every text stays inside
# its symbol in the picture shown is checked on the window's own bitmap by
# chart_zoom_window_test. The screenshots are kept when the test fails.
#
#     e2e_chart_zoom.sh <program> <example file>
#
# Exits 77 (skipped) when there is no Xvfb or openbox to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
example=$(realpath -e "$2")
skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (scripts/install-deps installs it)"
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test app_pid wm_pid xvfb_pid
xvfb_screen=1920x1080x24 start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
start_openbox || { cat "$work/openbox.log"; skip "openbox could not start"; }
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_STATE_HOME="$work/state"

"$program" "$example" >"$work/app.log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "Příklady" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.log"; fail "the example did not open the examples window"; }
xdotool windowfocus --sync "$window"
sleep 0.5
keys() { xdotool key --clearmodifiers "$@"; sleep 0.6; }
shoot() { import -window root "png:$work/$1.png"; }
# The yellow of the start terminal (nothing else is yellow before a step):
# its width in the screenshot.
yellow_width() {
  convert "$work/$1.png" -alpha off -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' -trim \
    -format '%w' info:
}

keys F11
for _ in $(seq 50); do
  xdotool getwindowgeometry "$window" | grep -q 'Geometry: 1920x1080' && break
  sleep 0.1
done
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 1920x1080' || fail "F11 did not fill the screen"
sleep 0.5
shoot full
keys ctrl+plus
keys ctrl+plus
shoot zoomed
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the program is gone"; }
full=$(yellow_width full)
zoomed=$(yellow_width zoomed)
# Larger, and at most 1.5 times as wide (give or take the outline's pixel).
[ $((zoomed * 100)) -ge $((full * 115)) ] && [ $((zoomed * 100)) -le $((full * 155)) ] ||
  fail "the start terminal was $full pixels wide at zoom 1 and $zoomed at zoom 1.5"
echo "full screen and Ctrl+plus twice: the chart's start terminal $full, then $zoomed pixels wide"
keep_work=0
