#!/usr/bin/env bash
# Stepping back in the examples window of the real program on its own Xvfb,
# by keys alone: Alt+K four times from the start, then two more and Alt+Left
# twice, must show what the fresh run showed at step 4, in every pixel but
# the slider's row ("Krok 4 z 6", not "z 4"); Alt+K twice again, what it
# showed at step 6, in every pixel. The screenshots are kept in the work
# folder when the test fails.
#
#     e2e_stepping.sh <program>
#
# Exits 77 (skipped) when there is no Xvfb to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test app_pid xvfb_pid
start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime" "$work/data"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
# Short enough for the editor never to scroll, which it does to show the marked line.
example=$work/soucet.vdg
printf 'název: Součet\nvstupy: 4\nčti n\ns := 0\npro i od 1 do n\n  s := s + i\nkonec\nvypiš s\n' >"$example"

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
shoot() { import -window "$window" "png:$work/$1.png"; }
# The box of the pixels two pictures differ in ("0x0" when none), and their number.
differing_box() {
  convert "$work/$1.png" "$work/$2.png" -alpha off -compose difference -composite -threshold 0 -trim \
    -format '%wx%h%O' info: 2>/dev/null
}
differing() {
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

"$program" --examples "$example" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(await_window "Příklady") || { cat "$work/app.log"; fail "the examples window did not show"; }
xdotool windowfocus --sync "$window"
sleep 0.5

for _ in 1 2 3 4; do keys alt+k; done
shoot fresh4
keys alt+k
keys alt+k
shoot fresh6
keys alt+Left
keys alt+Left
shoot back4
keys alt+k
keys alt+k
shoot again6
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the program is gone"; }

[ "$(differing fresh4 fresh6)" != 0 ] || fail "Alt+K changed nothing"
# Back at step 4: only the slider's row differs, a strip not taller than a line of controls.
box=$(differing_box fresh4 back4)
height=${box#*x}; height=${height%%+*}
[ "$height" -le 40 ] || fail "back at step 4 differs from the fresh run there in a box $box, more than the slider's row"
[ "$(differing fresh6 again6)" = 0 ] || fail "forward again to step 6 differs from the fresh run there: $(differing_box fresh6 again6)"
echo "Alt+Left back to step 4 and Alt+K forward to step 6 showed what the fresh run showed there"
keep_work=0
