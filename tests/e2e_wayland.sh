#!/usr/bin/env bash
# The real program on Wayland, in weston's headless compositor with Qt's
# Wayland plugin, where Qt draws the window's decorations itself: the
# decorated window is 800 x 600 outside, the title diagram is the same as
# the program shows on X, and the credit line is typed right under it.
#
#     e2e_wayland.sh <program> <lesson folder>
#
# The window's place and size come from weston's scene graph, its pixels from
# weston's screenshooter. Exits 77 (skipped) when weston cannot start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")

outer_size=800x600
picture_box=(8 8 480 542)      # x y width height of the image panel, in the client area
credit_line=(8 552 160)        # x y width of the credit line's 20 cells, at outer height - 48
below_picture_top=550          # the rows from the picture's bottom to the window's

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v weston >/dev/null || skip "weston is not installed (scripts/install-deps installs it)"
for tool in weston-debug weston-screenshooter Xvfb xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
[ -x "$program" ] || fail "not an executable: $program"

begin_test app_pid x_pid weston_pid xvfb_pid

# A private runtime folder holds the compositor's socket.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# No animations: a window fading in would be shot half faded.
if ! start_weston headless-backend.so 1024 768; then
  cat "$work/weston.log"
  keep_work=0
  skip "weston could not start"
fi
echo "weston on $WAYLAND_DISPLAY"
scene_graph() { weston-debug scene-graph 2>/dev/null; }

# Qt's own decorations at scale 1, whatever the caller's environment asks for.
(cd "$lessons" && exec env -u QT_WAYLAND_DISABLE_WINDOWDECORATION -u QT_WAYLAND_DECORATION \
   -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=wayland "$program") >"$work/program.log" 2>&1 &
app_pid=$!
alive() {
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone $1"; }
}

# The program's top-level view once it shows a picture: its place on the
# output (left top right bottom) and its opaque part, the client area.
view=
for _ in $(seq 100); do
  alive "before its window appeared"
  scene_graph >"$work/scene-graph.txt"
  view=$(weston_view <"$work/scene-graph.txt")
  [ -n "$view" ] && break
  sleep 0.2
done
[ -n "$view" ] || { cat "$work/scene-graph.txt"; fail "no window of the program in weston's scene graph within 20 s"; }
read -r left top right bottom client_left client_top client_right client_bottom <<<"$view"
size=$((right - left))x$((bottom - top))
client_size=$((client_right - client_left))x$((client_bottom - client_top))
echo "Window at $left,$top, $size outside, client area $client_size at $client_left,$client_top"
[ "$size" = "$outer_size" ] || fail "the decorated window is $size, not $outer_size"
title_bar=$((client_top - top))
border=$((client_left - left))
[ "$title_bar" -gt "$border" ] && [ "$border" -ge 0 ] \
  || fail "no decorations drawn by Qt: title bar $title_bar, border $border"
[ $((right - client_right)) -eq "$border" ] && [ $((bottom - client_bottom)) -eq "$border" ] \
  || fail "the client area is not framed evenly: $view"
grep -q "role xdg_toplevel.*'VÝVOJOVÉ DIAGRAMY' of cz.vyvojove_diagramy.VyvojoveDiagramy" "$work/scene-graph.txt" \
  || fail "the window does not carry the program's app id"

# Pixels of a box of the client area in a screenshot; the box is x y width height.
crop() {
  local shot=$1 x=$2 y=$3 width=$4 height=$5 file=$6
  convert "$shot" -crop "${width}x${height}+$((client_left + x))+$((client_top + y))" +repage "png:$file"
}
shoot() {
  local file=$1 made
  (cd "$work" && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null 2>&1) \
    || fail "weston's screenshooter failed"
  made=$(ls "$work"/wayland-screenshot-*.png)
  mv "$made" "$file"
}
# Number of pixels by which two pictures of one size differ.
differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}

# The credit line is typed within its cells and nowhere else below the
# picture: between two screenshots only those cells change.
below_height=$((client_bottom - client_top - below_picture_top))
client_width=$((client_right - client_left))
credit_box=("${credit_line[@]}" $((client_bottom - client_top - credit_line[1])))
cut_below_picture() {
  crop "$work/shot-$1.png" "${credit_box[@]}" "$work/credit-$1.png"
  crop "$work/shot-$1.png" 0 "$below_picture_top" "$client_width" "$below_height" "$work/below-$1.png"
}
shoot "$work/shot-1.png"
cut_below_picture 1
credit_change=0
for _ in $(seq 10); do
  sleep 0.5
  shoot "$work/shot-2.png"
  cut_below_picture 2
  credit_change=$(differing "$work/credit-1.png" "$work/credit-2.png")
  [ "$credit_change" -gt 0 ] && break
done
alive "while being shot"
below_change=$(differing "$work/below-1.png" "$work/below-2.png")
echo "Between the screenshots the credit line changed by $credit_change pixels, the strip below the picture by $below_change"
[ "$credit_change" -gt 0 ] || fail "nothing was typed in the credit line's cells at y = ${credit_line[1]}"
[ "$below_change" -eq "$credit_change" ] || fail "something changed below the picture outside the credit line's cells"

# The same program's title diagram on X, on a private Xvfb.
start_xvfb || { cat "$work/xvfb.log"; fail "Xvfb could not start"; }
display=$xvfb_display
x_pid=
(cd "$lessons" && exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program") >"$work/program-x.log" 2>&1 &
x_pid=$!
x_window=
for _ in $(seq 100); do
  x_window=$(DISPLAY=":$display" xdotool search --all --onlyvisible --pid "$x_pid" --name 'DIAGRAMY' 2>/dev/null | head -n1 || true)
  [ -n "$x_window" ] && break
  sleep 0.2
done
[ -n "$x_window" ] || { stop "$x_pid"; fail "no window of the program on X within 20 s"; }
info=$(DISPLAY=":$display" xwininfo -id "$x_window")
x_left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
x_top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
crop "$work/shot-2.png" "${picture_box[@]}" "$work/picture-wayland.png"
# Shot until its first picture is there, or for 5 s.
for _ in $(seq 20); do
  DISPLAY=":$display" import -window root \
    -crop "${picture_box[2]}x${picture_box[3]}+$((x_left + picture_box[0]))+$((x_top + picture_box[1]))" +repage \
    "png:$work/picture-x.png"
  picture_diff=$(differing "$work/picture-x.png" "$work/picture-wayland.png")
  [ "$picture_diff" -eq 0 ] && break
  sleep 0.25
done
stop "$x_pid"
echo "The title diagram differs from the one on X by $picture_diff pixels"
[ "$picture_diff" -eq 0 ] || fail "the title diagram on Wayland is not the one on X"

keep_work=0
echo "PASS: on Wayland the decorated window is $size, the picture is the one on X, the credit line is typed under it"
