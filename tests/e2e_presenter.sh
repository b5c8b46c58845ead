#!/usr/bin/env bash
# A teacher's keys on a projector-sized screen (1920 x 1080), pressed with
# xdotool: the frames that Next, Prior, Home, End, "5 Return" and b reach are
# the frames the lesson button reaches; F5 fills the screen with the client
# area zoomed by min(1920 / 800, 1080 / 600) = 1.8, the title diagram's
# terminal "začátek" 1.8 times as wide and its edges as sharp; F5 again gives
# back the window where it was, to the pixel.
#
#     e2e_presenter.sh <program> <lesson folder> x|wayland
#
# x: the program on Xvfb under openbox, full screen as _NET_WM_STATE_FULLSCREEN.
# wayland: the program in weston, whose X11 backend shows its output on
# Xvfb and takes xdotool's keys and clicks from there; full screen as
# xdg_toplevel.set_fullscreen, read from the program's Wayland log.
# Exits 77 (skipped) when Xvfb, openbox or weston cannot start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
mode=$3

screen_width=1920
screen_height=1080
zoom=1.8
shown_rows=550             # the client area's rows above the credit line
button_centre=(640 20)     # of the lesson button, in the client area
terminal_centre=(178 58)   # of the title diagram's terminal, in the client area
step_pause=1.3             # a step's zoom takes 1.3 s; then until two shots agree

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
for tool in xdotool xwininfo xprop import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
case $mode in
  x) command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps installs it)" ;;
  wayland)
    command -v weston >/dev/null || skip "weston is not installed (scripts/install-deps installs it)"
    command -v weston-debug >/dev/null || fail "weston-debug is not installed" ;;
  *) fail "mode is x or wayland, not '$mode'" ;;
esac

begin_test app_pid wm_pid weston_pid xvfb_pid

xvfb_screen=${screen_width}x${screen_height}x24 start_xvfb \
  || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$xvfb_display"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

if [ "$mode" = x ]; then
  start_openbox || { cat "$work/openbox.log"; skip "openbox could not start"; }
  (cd "$lessons" && exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb "$program") \
    >"$work/program.log" 2>&1 &
  app_pid=$!
else
  start_weston x11-backend.so $screen_width $screen_height 'panel-position=none' \
    || { cat "$work/weston.log"; keep_work=0; skip "weston could not start"; }
  # The pointer over weston's output, where X sends the keys.
  xdotool mousemove 5 5
  (cd "$lessons" && exec env -u QT_WAYLAND_DISABLE_WINDOWDECORATION -u QT_WAYLAND_DECORATION \
     -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program") \
    >"$work/program.log" 2>"$work/wayland.log" &
  app_pid=$!
fi
alive() {
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone $1"; }
}

# The client area on the screen: left top width height.
client_area() {
  if [ "$mode" = x ]; then
    local window info
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name 'DIAGRAMY' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || return 1
    info=$(xwininfo -id "$window")
    echo "$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
      "$(sed -n 's/^ *Width: *//p' <<<"$info") $(sed -n 's/^ *Height: *//p' <<<"$info")"
  else
    local view left top right bottom
    view=$(weston-debug scene-graph 2>/dev/null | weston_view)
    [ -n "$view" ] || return 1
    read -r _ _ _ _ left top right bottom <<<"$view"
    echo "$left $top $((right - left)) $((bottom - top))"
  fi
}
# Whether the window manager or compositor shows the window full screen.
full_screen_state() {
  if [ "$mode" = x ]; then
    local window
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name 'DIAGRAMY' 2>/dev/null | head -n1)
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN
  else
    [ "$(grep -c 'xdg_toplevel@[0-9]*\.set_fullscreen' "$work/wayland.log")" -gt "$fullscreen_requests" ]
  fi
}
fullscreen_requests=0

area=
for _ in $(seq 100); do
  alive "before its window appeared"
  area=$(client_area || true)
  [ -n "$area" ] && break
  sleep 0.2
done
[ -n "$area" ] || fail "no window of the program within 20 s"
sleep 1  # the frame is placed, the first picture drawn
area=$(client_area)
read -r left top width height <<<"$area"
echo "Client area ${width}x$height at $left,$top"

# The client area's rows above the credit line, or the whole screen.
shoot() { import -window root -crop "${width}x${shown_rows}+${left}+${top}" +repage "png:$1"; }
shoot_screen() { import -window root "png:$1"; }
differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $count"
  echo "$count"
}
# Waits up to 5 s for the client area to show `reference`; prints the
# pixels it differs by at the end.
settles_at() {
  local reference=$1 diff=
  for _ in $(seq 20); do
    shoot "$work/now.png"
    diff=$(differing "$reference" "$work/now.png")
    [ "$diff" -eq 0 ] && break
    sleep 0.25
  done
  echo "$diff"
}
# Shoots the client area once it has stopped changing: two shots 0.4 s
# apart agree (a zooming step changes every 100 ms).
shoot_settled() {
  local file=$1
  shoot "$file"
  for _ in $(seq 40); do
    sleep 0.4
    shoot "$work/again.png"
    [ "$(differing "$file" "$work/again.png")" -eq 0 ] && return 0
    mv "$work/again.png" "$file"
  done
  fail "the client area did not stop changing ($file)"
}
click_button() {
  xdotool mousemove $((left + button_centre[0])) $((top + button_centre[1])) click 1
  xdotool mousemove $((left + width + 40)) $((top + 40))  # off the window: no hover on the button
}
key() { xdotool key --delay 150 "$@"; }

# The frames the button reaches: the start-up screen, steps 1 to 10.
xdotool mousemove $((left + 300)) $((top + 300)) click 1  # the picture: focus, and nothing else
sleep 0.3
xdotool mousemove $((left + width + 40)) $((top + 40))
shoot_settled "$work/step-0.png"
for step in $(seq 10); do
  click_button
  sleep "$step_pause"
  alive "after click $step"
  shoot_settled "$work/step-$step.png"
done
[ "$(differing "$work/step-4.png" "$work/step-5.png")" -gt 1000 ] || fail "steps 4 and 5 look alike"

# Each key, then the frame it must reach.
moves=("Home:0" "Next:1" "Next:2" "Prior:1" "Prior:0" "End:10" "Prior:9" "5 Return:5" "Right:6" "Left:5"
       "1 0 Return:10" "3 Escape:10" "Home:0")
for move in "${moves[@]}"; do
  keys=${move%%:*}
  expected=${move##*:}
  # shellcheck disable=SC2086  # the keys are words
  key $keys
  diff=$(settles_at "$work/step-$expected.png")
  alive "after $keys"
  echo "$keys: differs from step $expected by the button by $diff pixels"
  [ "$diff" -eq 0 ] || fail "'$keys' did not reach the frame of step $expected"
done

# Black, lifted by the next key, which does nothing else.
key End
[ "$(settles_at "$work/step-10.png")" -eq 0 ] || fail "End did not reach step 10"
key b
sleep 0.5
import -window root -crop "${width}x${height}+${left}+${top}" +repage "png:$work/black.png"
convert -size "${width}x${height}" xc:black "png:$work/all-black.png"
black_diff=$(differing "$work/all-black.png" "$work/black.png")
echo "b: the client area differs from black by $black_diff pixels"
[ "$black_diff" -eq 0 ] || fail "b did not black out the whole client area"
key Next
diff=$(settles_at "$work/step-10.png")
[ "$diff" -eq 0 ] || fail "the key after b did more than lift the black screen"

# Full screen, from the start-up screen.
key Home
[ "$(settles_at "$work/step-0.png")" -eq 0 ] || fail "Home did not reach the start-up screen"
fullscreen_requests=$(grep -c 'xdg_toplevel@[0-9]*\.set_fullscreen' "$work/wayland.log" 2>/dev/null || true)
started_at=$(now_ms)
key F5
entered=
for _ in $(seq 100); do
  if full_screen_state; then
    read -r _ _ w h <<<"$(client_area)"
    [ "${w}x$h" = "${screen_width}x$screen_height" ] && { entered=$(now_ms); break; }
  fi
  sleep 0.05
done
[ -n "$entered" ] || fail "F5 did not make the window cover the screen"
echo "F5: full screen after $((entered - started_at)) ms"
sleep 1
shoot_screen "$work/full.png"

# The terminal's row through its centre, in the window and on the full
# screen: its outermost dark pixels and the grey ones beyond them.
row_edges() {  # file x y reach
  convert "$1" -crop "$((2 * $4 + 1))x1+$(($2 - $4))+$3" +repage -colorspace gray -depth 8 -compress none pgm:- |
    tr -s ' \n' '\n' | tail -n +5 | awk '
      { v[NR] = $1 } END {
        for (i = 1; i <= NR; i++) if (v[i] < 64) { if (!l) l = i; r = i }
        gl = 0; for (i = l - 1; i >= 1 && v[i] <= 192; i--) gl++
        gr = 0; for (i = r + 1; i <= NR && v[i] <= 192; i++) gr++
        print r - l + 1, (gl > gr ? gl : gr) }'
}
read -r small_width small_grey <<<"$(row_edges "$work/step-0.png" "${terminal_centre[0]}" "${terminal_centre[1]}" 50)"
read -r offset_x offset_y <<<"$(awk -v w="$width" -v h="$height" -v s=$zoom -v sw=$screen_width -v sh=$screen_height \
  'function r(v) { return int(v + 0.5) } BEGIN { print int((sw - r(w * s)) / 2), int((sh - r(h * s)) / 2) }')"
read -r large_x large_y <<<"$(awk -v s=$zoom -v x="${terminal_centre[0]}" -v y="${terminal_centre[1]}" \
  -v ox="$offset_x" -v oy="$offset_y" 'BEGIN { print ox + int(x * s + 0.5), oy + int(y * s + 0.5) }')"
read -r large_width large_grey <<<"$(row_edges "$work/full.png" "$large_x" "$large_y" 90)"
echo "The terminal is $small_width pixels wide in the window (grey beyond its edges: $small_grey)," \
  "$large_width on the full screen (grey: $large_grey)"
awk -v a="$small_width" -v b="$large_width" -v s=$zoom 'BEGIN { d = b - a * s; exit !(d <= 2 && d >= -2) }' \
  || fail "the terminal is not $zoom times as wide on the full screen"
[ "$large_grey" -le 1 ] || fail "the terminal's edges are blurred on the full screen: $large_grey grey pixels"

started_at=$(now_ms)
key F5
left_full=
for _ in $(seq 100); do
  if { [ "$mode" = x ] && ! full_screen_state; } || grep -q 'xdg_toplevel@[0-9]*\.unset_fullscreen' "$work/wayland.log" 2>/dev/null; then
    read -r l t w h <<<"$(client_area)"
    [ "${w}x$h" = "${width}x$height" ] && { left_full=$(now_ms); break; }
  fi
  sleep 0.05
done
[ -n "$left_full" ] || fail "F5 did not give back the window"
echo "F5 again: the window back after $((left_full - started_at)) ms, at $l,$t"
if [ "$mode" = x ]; then
  [ "$l,$t" = "$left,$top" ] || fail "the window came back at $l,$t, not at $left,$top"
fi
left=$l
top=$t
diff=$(settles_at "$work/step-0.png")
echo "The window after full screen differs from the start-up screen by $diff pixels"
[ "$diff" -eq 0 ] || fail "the window after full screen is not the one before"

keep_work=0
echo "PASS ($mode): the keys reach the button's frames; full screen zooms the client area by $zoom, sharp, and gives it back"
