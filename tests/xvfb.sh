# Sourced by the end-to-end tests that need an X server of their own.
#
# start_xvfb [OPTION...]: starts Xvfb with the given options on a free
# display that it picks itself (-displayfd), with its log in $work/xvfb.log.
# Sets xvfb_pid, for the caller's cleanup to stop, and xvfb_display, the
# display's number. Returns 1 when Xvfb does not come up within 10 s.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
