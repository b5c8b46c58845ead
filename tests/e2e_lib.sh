# Sourced by the end-to-end tests.

# stop PID: stops a process the test started, if it still runs.
stop() {
  local pid=$1
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}

# begin_test NAME...: makes $work, a folder of the test's own, and sets
# keep_work=1. The variables NAME... (emptied here) hold the PIDs of the
# processes the test starts; at exit each is stopped, in the order given,
# and $work is removed if the test set keep_work=0, else named on stderr
# for the screenshots and logs in it. A signal (Ctrl+C, kill) still runs
# this.
begin_test() {
  work=$(mktemp -d)
  keep_work=1
  stopped_at_exit=("$@")
  local name
  for name in "$@"; do
    printf -v "$name" ''
  done
  trap end_test EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

end_test() {
  local name
  for name in "${stopped_at_exit[@]}"; do
    stop "${!name}"
  done
  if [ "$keep_work" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "Screenshots and logs kept in $work" >&2
  fi
}

# start_xvfb [OPTION...]: starts Xvfb with the given options on a free
# display that it picks itself (-displayfd), with its log in $work/xvfb.log.
# Its screen is 1024 x 768 unless $xvfb_screen says otherwise (1920x1080x24).
# -noreset keeps it from resetting, and refusing clients meanwhile, each
# time the last client disconnects. Returns once a client can connect, so
# the window manager started next does not race the server. Sets xvfb_pid
# and xvfb_display, the display's number. Returns 1 when Xvfb does not come
# up within 10 s.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_display=
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    [ -z "$xvfb_display" ] && xvfb_display=$(sed -n '1{/^[0-9][0-9]*$/p}' "$work/display" 2>/dev/null || true)
    [ -n "$xvfb_display" ] && xprop -display ":$xvfb_display" -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# start_openbox: starts openbox on $DISPLAY with its defaults, not the
# caller's configuration, its log in $work/openbox.log, and waits up to
# 10 s until it manages the screen. Sets wm_pid. Returns 1 when openbox
# exits on its way up.
start_openbox() {
  local tries=0
  HOME=$work openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      # A display that refused its first client once more gets two retries.
      tries=$((tries + 1))
      [ "$tries" -le 2 ] || return 1
      sleep 0.2
      HOME=$work openbox >>"$work/openbox.log" 2>&1 &
      wm_pid=$!
      continue
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 0
}

# start_weston BACKEND WIDTH HEIGHT [INI LINE...]: starts weston with the
# pixman renderer (so its output has pixels to shoot) and --debug (so the
# screenshooter and the scene graph stream in), without animations, the
# extra lines added to its [shell] section. Its socket is in
# $XDG_RUNTIME_DIR, its log in $work/weston.log. Sets weston_pid and
# WAYLAND_DISPLAY. Returns 1 when its output is not up within 10 s.
start_weston() {
  local backend=$1 width=$2 height=$3
  shift 3
  printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'animation=none' 'close-animation=none' \
    'startup-animation=none' 'focus-animation=none' "$@" >"$work/weston.ini"
  export WAYLAND_DISPLAY=vd-weston-$$
  weston --backend="$backend" --socket="$WAYLAND_DISPLAY" --width="$width" --height="$height" \
    --use-pixman --debug --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do
    kill -0 "$weston_pid" 2>/dev/null || return 1
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && weston-debug scene-graph 2>/dev/null | grep -q '^Output 0' && return 0
    sleep 0.1
  done
  return 1
}

# weston_view: reads weston's scene graph on stdin and prints the program's
# top-level view once it shows a picture, as "left top right bottom" on the
# output and the same for its opaque part, the client area. Prints nothing
# while there is no such view.
weston_view() {
  awk '
    /role xdg_toplevel/ && /VÝVOJOVÉ DIAGRAMY/ { found = 1; next }
    found && /^\t*View / { exit }
    found && /buffer not available/ { exit }
    found && /position:/ { gsub(/[(),>-]/, " "); outer = $2 " " $3 " " $4 " " $5 }
    found && /opaque:/ { gsub(/[][(),>:-]/, " "); client = $2 " " $3 " " $4 " " $5 }
    found && /fully opaque/ { client = outer }
    END { if (outer != "" && client != "") print outer, client }'
}
