#!/usr/bin/env bash
# Start-up as a user sees it: the time from exec to the window being shown
# with its first picture, under a real X server (Xvfb, no window manager),
# for the program (in its lesson folder) and for the bare window with the
# same controls (vd_bare_window --widgets), measured by vd_first_picture in
# turn, several runs, the order swapped every pair. The figure is the median
# of the per-pair ratios, program / bare window. Target: at most 1.3 x.
#
# Usage: startup.sh [BUILD_DIR [DATA_DIR [PAIRS]]]   (default: build/, data/, 15)
# Needs Xvfb. Exit status 1 when the target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(cd "${2:-$root/data}" && pwd)
pairs=${3:-15}
target=1.3
program=$build/vyvojove-diagramy
bare=$build/bench/vd_bare_window
measure=$build/bench/vd_first_picture

command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing (scripts/install-deps)" >&2; exit 2; }
for binary in "$program" "$bare" "$measure"; do
  [ -x "$binary" ] || { echo "startup.sh: $binary is not built" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server stays as it is between the runs.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 2; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

run_program() { (cd "$data" && "$measure" "$program"); }
run_bare() { (cd "$data" && "$measure" "$bare" --widgets); }

# One pair first, not counted: the files both load are in the page cache.
run_program >/dev/null
run_bare >/dev/null

: >"$work/pairs"
for pair in $(seq "$pairs"); do
  if [ $((pair % 2)) -eq 1 ]; then
    p=$(run_program); b=$(run_bare)
  else
    b=$(run_bare); p=$(run_program)
  fi
  echo "$p $b" >>"$work/pairs"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
program_ms=$(awk '{ print $1 }' "$work/pairs" | median)
bare_ms=$(awk '{ print $2 }' "$work/pairs" | median)
ratio=$(awk '{ printf "%.4f\n", $1 / $2 }' "$work/pairs" | median)
ratios=$(awk '{ printf "%.2f ", $1 / $2 }' "$work/pairs")

printf 'Exec to first picture, %d pairs (ms, median):  program %.1f   bare window with its controls %.1f\n' \
  "$pairs" "$program_ms" "$bare_ms"
echo "Ratios per pair: $ratios"
result=PASS
awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r <= t) }' || result=FAIL
printf 'Median ratio %.2fx, target <= %.1fx: %s\n' "$ratio" "$target" "$result"
[ "$result" = PASS ]
