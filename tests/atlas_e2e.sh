#!/usr/bin/env bash
# The atlas and its quiz in the real program, by keys alone, on its own Xvfb
# under openbox: F3 in the lesson window opens "Přehled značek", the arrows
# move the yellow selection down the list, K starts the quiz, keys 1 to 4
# answer and the right answer lights up yellow, Enter moves on, and after
# ten questions the score stands with nothing lit. Then --atlas --seed opens
# the window alone and the same keys give the same pictures twice.
#
#     atlas_e2e.sh <program> <lesson folder>
#
# With E2E_SHOTS set to a folder, the screenshots are copied there to be
# looked at. Exits 77 (skipped) when Xvfb cannot start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
atlas_title='Přehled značek – vývojové diagramy'

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in openbox xdotool xwininfo xprop import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test app_pid seeded_pid wm_pid xvfb_pid

start_xvfb || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

start_openbox || { cat "$work/openbox.log"; fail "openbox could not start"; }

# window_of PID NAME: the visible window of PID whose name holds NAME.
window_of() {
  local found=
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone before '$2' appeared"; }
    found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  fail "no window '$2' within 20 s"
}
# shoot WINDOW NAME: the window's client area as $work/NAME.png.
shoot() {
  sleep 0.4  # the repaint after a key
  import -window "$1" "png:$work/$2.png"
  if [ -n "${E2E_SHOTS:-}" ]; then cp "$work/$2.png" "${E2E_SHOTS}/"; fi
}
# The box (WxH+X+Y) of the yellow in a screenshot, or "none": the lesson's
# yellow, and the shades of it the style paints a lit button with.
yellow_box() {
  convert "$work/$1.png" -fuzz 25% -fill '#ff00ff' -opaque '#ffff00' -fuzz 0 \
    -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' "$work/$1-yellow.png"
  if [ "$(convert "$work/$1-yellow.png" -format '%[fx:maxima.r]' info:)" = 0 ]; then
    echo none
  else
    convert "$work/$1-yellow.png" -trim -format '%wx%h%O' info:
  fi
}
top_of() { sed -E 's/.*\+([0-9]+)$/\1/' <<<"$1"; }
differing() {
  local count
  count=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}

# F3 in the lesson window opens the atlas.
(cd "$lessons" && exec env QT_QPA_PLATFORM=xcb "$program") >"$work/program.log" 2>&1 &
app_pid=$!
lesson=$(window_of "$app_pid" DIAGRAMY)
xdotool windowactivate --sync "$lesson" 2>/dev/null || xdotool windowfocus --sync "$lesson"
xdotool key F3
atlas=$(window_of "$app_pid" "Přehled značek")
[ "$(xdotool getwindowname "$atlas")" = "$atlas_title" ] || fail "the atlas is titled '$(xdotool getwindowname "$atlas")'"
echo "F3 opened '$atlas_title'"
shoot "$atlas" atlas-first
first=$(yellow_box atlas-first)
[ "$first" != none ] || fail "no symbol is selected in yellow at the start"
xdotool key Down Down Down
shoot "$atlas" atlas-fourth
fourth=$(yellow_box atlas-fourth)
[ "$fourth" != none ] || fail "no yellow selection after three Down keys"
moved=$(($(top_of "$fourth") - $(top_of "$first")))
echo "The yellow selection moved from $first to $fourth, $moved pixels down"
[ "$moved" -gt 100 ] || fail "three Down keys moved the yellow selection by $moved pixels"
xdotool key Next
shoot "$atlas" atlas-next-group
[ "$(differing atlas-fourth atlas-next-group)" -gt 1000 ] || fail "Page Down changed nothing"

# The quiz by keys: nothing yellow while a question waits, the right answer
# in yellow once it is answered.
xdotool key k
for question in $(seq 10); do
  shoot "$atlas" "quiz-$question"
  [ "$(yellow_box "quiz-$question")" = none ] || fail "question $question shows yellow before it is answered"
  xdotool key $((question % 4 + 1))
  shoot "$atlas" "quiz-$question-answered"
  [ "$(yellow_box "quiz-$question-answered")" != none ] || fail "question $question: no answer lit in yellow"
  xdotool key Return
done
shoot "$atlas" quiz-score
[ "$(yellow_box quiz-score)" = none ] || fail "the score shows yellow"
[ "$(differing quiz-10-answered quiz-score)" -gt 1000 ] || fail "Enter after the last answer changed nothing"
xdotool key Escape
shoot "$atlas" atlas-back
[ "$(yellow_box atlas-back)" != none ] || fail "Escape did not return to the list with its selection"
echo "Ten questions answered by keys, each lit in yellow, then the score and back to the list"

# --atlas --seed: the window alone, and the same seed gives the same quiz.
for run in 1 2; do
  (cd "$lessons" && exec env QT_QPA_PLATFORM=xcb "$program" --atlas --seed=2026) >"$work/seeded.log" 2>&1 &
  seeded_pid=$!
  seeded=$(window_of "$seeded_pid" "Přehled značek")
  xdotool windowactivate --sync "$seeded" 2>/dev/null || xdotool windowfocus --sync "$seeded"
  xdotool key k
  shoot "$seeded" "seeded-$run"
  stop "$seeded_pid"
  seeded_pid=
done
[ "$(differing seeded-1 seeded-2)" -eq 0 ] || fail "the same seed showed different first questions"
echo "--atlas --seed=2026 showed the same first question twice"

keep_work=0
echo "PASS: the atlas and its quiz by keys"
