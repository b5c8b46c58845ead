#!/usr/bin/env bash
# The examples' editor in the real program on its own Xvfb under openbox,
# typed into key by key with xdotool: --edit on a file that does not exist
# yet, a short program typed with Enter's indentation, its flowchart drawn
# the same as the same file opened read-only in another instance, Ctrl+S
# writing exactly the text; then more typing, kill -9 within the recovery
# pause's end, and a new start offering the recovered text, equal to what
# was typed. The screenshots are kept in the work folder when it fails.
#
#     e2e_editor.sh <program>
#
# Exits 77 (skipped) when there is no Xvfb or openbox to run on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (scripts/install-deps installs it)"
for tool in xdotool xprop import compare setxkbmap; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test editor_pid viewer_pid again_pid wm_pid xvfb_pid
start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
export QT_QPA_PLATFORM=xcb
start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")"
setxkbmap -layout cz,us 2>/dev/null || true
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
file=$work/dvojnasobek.vdg

await_window() {  # name [other than]: prints the id of a shown window
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}" | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
# Lines typed key by key, Enter between them. The Czech keyboard has the
# Czech letters on keys of their own, so xdotool need not remap any.
typed() {
  local line first=1
  while IFS= read -r line; do
    [ "$first" = 1 ] || xdotool key --clearmodifiers Return
    first=0
    [ -z "$line" ] || xdotool type --delay 40 -- "$line"
  done <<<"$1"
  sleep 0.5
}
shoot() { import -window "$1" "png:$work/$2.png"; }
# The flowchart's part of a shot: between the list and the editor's column.
chart() { convert "$work/$1.png" -crop "${chart_box}" +repage "png:$work/$1-chart.png"; }
chart_box=330x600+240+40

"$program" --edit "$file" >"$work/editor.log" 2>&1 &
editor_pid=$!
window=$(await_window "Příklady") || { cat "$work/editor.log"; fail "--edit did not open the examples window"; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5
[ ! -e "$file" ] || fail "--edit made the file before it was saved"

# Typed as a pupil types: Enter indents after "když", "konec" moves back.
typed $'název: Dvojnásobek\nčti a\nkdyž a > 1\nvypiš a * 2\nkonec\nvypiš a'
expected=$'název: Dvojnásobek\nčti a\nkdyž a > 1\n    vypiš a * 2\nkonec\nvypiš a'
keys ctrl+s
for _ in $(seq 30); do [ -s "$file" ] && break; sleep 0.1; done
[ "$(cat "$file")" = "$expected" ] || fail "Ctrl+S wrote: $(cat "$file")"
[ "$(tail -c1 "$file" | od -An -c | tr -d ' ')" = a ] || fail "Ctrl+S added a line end"

# The chart drawn while typing is the chart of the file opened read-only.
keys ctrl+Home  # the cursor off every symbol: no outline
shoot "$window" typed
"$program" --examples "$file" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
viewer=$(await_window "Dvojnásobek" "$window") || { cat "$work/viewer.log"; fail "the file did not open read-only"; }
sleep 1
shoot "$viewer" opened
chart typed
chart opened
differing=$(compare -metric AE "$work/typed-chart.png" "$work/opened-chart.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the typed chart differs from the opened one in $differing pixels"
dark=$(convert "$work/typed-chart.png" -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$dark" -gt 500 ] || fail "no flowchart was drawn ($dark dark pixels)"
stop "$viewer_pid"

# More typing, then the computer "switched off" once the recovery file is
# written (within 3 s of the last key): kill -9.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
keys ctrl+End
typed $'\nvypiš "hotovo"'
sleep 3
ls "$XDG_STATE_HOME"/vyvojove-diagramy/obnova-*.vdg >/dev/null 2>&1 || fail "no recovery file within 3 s"
kill -9 "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
[ "$(cat "$file")" = "$expected" ] || fail "the file changed without a save"

# A new start offers the text; Enter takes it (Ano is the default) and
# Ctrl+S writes exactly what was typed.
"$program" --edit "$file" >"$work/again.log" 2>&1 &
again_pid=$!
question=$(await_window "Příklady" "$window") || { cat "$work/again.log"; fail "the program did not start again"; }
sleep 1
shoot "$question" question
xdotool search --onlyvisible --name "Příklady" >"$work/windows"
[ "$(wc -l <"$work/windows")" -ge 2 ] || fail "the recovery was not offered (one window only)"
keys Return
sleep 0.5
keys ctrl+s
sleep 0.5
[ "$(cat "$file")" = "$expected"$'\nvypiš "hotovo"' ] || fail "the recovered text saved is: $(cat "$file")"
[ -z "$(ls "$XDG_STATE_HOME"/vyvojove-diagramy/obnova-*.vdg 2>/dev/null)" ] || fail "the recovery file stayed after the save"
echo "typed into --edit, drawn as opened, saved exactly, and recovered after kill -9"
keep_work=0
