#!/usr/bin/env bash
# The real program on X under a window manager (openbox on its own Xvfb),
# which frames the window: the framed window is 800 x 600 outside and the
# credit line is typed right under the picture, at the outer height - 48.
#
#     e2e_window_manager.sh <program> <lesson folder> [scale]
#
# With a scale (QT_SCALE_FACTOR, 1.5 or 2) only the framed size is checked:
# 800 x 600 times the scale, to the pixel.
#
# Exits 77 (skipped) when Xvfb cannot start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
scale=${3:-1}   # QT_SCALE_FACTOR; the framed window is 800 x 600 times it

outer_size=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 800 * s + 0.5, 600 * s + 0.5 }')
credit_line=(8 552 160)        # x y width of the credit line's 20 cells, in the client area
below_picture_top=550          # the rows from the picture's bottom to the window's

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in openbox xdotool xwininfo xprop import compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

begin_test app_pid wm_pid xvfb_pid

start_xvfb -screen 0 1920x1440x24 || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

start_openbox || { cat "$work/openbox.log"; fail "openbox could not start"; }
echo "openbox on $DISPLAY"

if [ "$scale" = 1 ]; then scaling=(-u QT_SCALE_FACTOR); else scaling=(QT_SCALE_FACTOR="$scale"); fi
(cd "$lessons" && exec env -u QT_SCREEN_SCALE_FACTORS "${scaling[@]}" QT_QPA_PLATFORM=xcb "$program") \
  >"$work/program.log" 2>&1 &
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

# The frame openbox draws (left, right, top, bottom) and the client area,
# once the window has taken the size that fits its frame.
size=
for _ in $(seq 200); do
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  info=$(xwininfo -id "$window")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  if [ -n "$extents" ]; then
    read -r frame_left frame_right frame_top frame_bottom <<<"$extents"
    size=$((width + frame_left + frame_right))x$((height + frame_top + frame_bottom))
    [ "$size" = "$outer_size" ] && break
  fi
  sleep 0.1
done
[ -n "$size" ] || fail "openbox reports no frame for the window"
echo "Client area ${width}x$height in a frame of $extents (left right top bottom): $size outside"
[ "$frame_top" -gt 0 ] || fail "openbox drew no title bar"
[ "$size" = "$outer_size" ] || fail "the framed window is $size, not $outer_size"
if [ "$scale" != 1 ]; then
  keep_work=0
  echo "PASS: under openbox at scale $scale the framed window is $size"
  exit 0
fi
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")

# Between two screenshots only the credit line's cells change below the picture.
below_box=(0 "$below_picture_top" "$width" $((height - below_picture_top)))
credit_in_below=("${credit_line[2]}x$((height - credit_line[1]))+${credit_line[0]}+$((credit_line[1] - below_picture_top))")
shoot() {
  import -window root -crop "${below_box[2]}x${below_box[3]}+$((left + below_box[0]))+$((top + below_box[1]))" \
    +repage "png:$work/below-$1.png"
  convert "$work/below-$1.png" -crop "${credit_in_below[0]}" +repage "png:$work/credit-$1.png"
}
differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}
shoot 1
credit_change=0
for _ in $(seq 10); do
  sleep 0.5
  shoot 2
  credit_change=$(differing "$work/credit-1.png" "$work/credit-2.png")
  [ "$credit_change" -gt 0 ] && break
done
alive "while being shot"
below_change=$(differing "$work/below-1.png" "$work/below-2.png")
echo "Between the screenshots the credit line changed by $credit_change pixels, the strip below the picture by $below_change"
[ "$credit_change" -gt 0 ] || fail "nothing was typed in the credit line's cells at y = ${credit_line[1]}"
[ "$below_change" -eq "$credit_change" ] || fail "something changed below the picture outside the credit line's cells"

keep_work=0
echo "PASS: under openbox the framed window is $size and the credit line is typed under the picture"
