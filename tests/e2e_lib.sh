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
# Sets xvfb_pid and xvfb_display, the display's number. Returns 1 when Xvfb
# does not come up within 10 s.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_display=
  for _ in $(seq 100); do
    xvfb_display=$(head -n1 "$work/display" 2>/dev/null || true)
    [ -n "$xvfb_display" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
