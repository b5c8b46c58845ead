#!/usr/bin/env bash
# What the program costs while it idles, under a real X server (Xvfb, no
# window manager), beside a bare Qt window with one 100 ms timer
# (vd_bare_window) measured the same way at the same time:
#   - CPU (the threads' run time from /proc/PID/task/*/schedstat, else
#     utime + stime from /proc/PID/stat) over 20 s after start-up,
#     while only the credit line is typed;
#   - peak resident memory (VmHWM from /proc/PID/status) at the end of a
#     whole presentation: 11 clicks at window coordinates (640, 20), the
#     lesson button, about 1.5 s apart.
# Targets: CPU at most 1.2 x the bare window's and below 1 % of one core;
# peak memory at most the bare window's + 10 MiB.
#
# Usage: idle_cost.sh [BUILD_DIR [DATA_DIR]]   (default: build/ and data/)
# Needs Xvfb and xdotool. Exit status 1 when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(cd "${2:-$root/data}" && pwd)
program=$build/vyvojove-diagramy
bare=$build/bench/vd_bare_window
idle_seconds=20
clicks=11
click_pause=1.5

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cost.sh: $tool is missing (scripts/install-deps)" >&2; exit 2; }
done
for binary in "$program" "$bare"; do
  [ -x "$binary" ] || { echo "idle_cost.sh: $binary is not built" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid='' program_pid='' bare_pid=''
cleanup() {
  for pid in $program_pid $bare_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $program_pid $bare_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Our own X server; it writes its display number to fd 3 once it accepts
# clients. Wide enough for both windows side by side.
Xvfb -displayfd 3 -screen 0 1700x700x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 2; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "idle_cost.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program in its lesson folder, as scripts/run starts it.
(cd "$data" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
"$bare" >"$work/bare.log" 2>&1 &
bare_pid=$!

window_of() {  # the mapped window of a process
  timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1
}
program_window=$(window_of "$program_pid") || true
bare_window=$(window_of "$bare_pid") || true
if [ -z "$program_window" ] || [ -z "$bare_window" ]; then
  echo "idle_cost.sh: a window did not appear" >&2
  cat "$work/program.log" "$work/bare.log" >&2
  exit 2
fi
# Without a window manager both sit at (0, 0); the clicks must reach each.
xdotool windowmove --sync "$bare_window" 850 0

cpu_ticks() {  # utime + stime of a process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name; state is field 3
  set -- $stat
  echo $(( ${12} + ${13} ))
}
run_nanoseconds() {  # CPU time of all threads from schedstat, for a finer reading
  local total=0 task time
  for task in /proc/"$1"/task/*/schedstat; do
    read -r time _ <"$task" && total=$((total + time))
  done
  echo "$total"
}
now() { date +%s.%N; }

sleep 3  # start-up over: the title diagram drawn, only the marquee runs

start=$(now)
program_start=$(cpu_ticks "$program_pid") bare_start=$(cpu_ticks "$bare_pid")
program_ns_start=$(run_nanoseconds "$program_pid") bare_ns_start=$(run_nanoseconds "$bare_pid")
sleep "$idle_seconds"
program_end=$(cpu_ticks "$program_pid") bare_end=$(cpu_ticks "$bare_pid")
program_ns_end=$(run_nanoseconds "$program_pid") bare_ns_end=$(run_nanoseconds "$bare_pid")
end=$(now)

# The whole presentation, the same clicks on both windows.
for _ in $(seq "$clicks"); do
  xdotool mousemove --window "$program_window" 640 20 click 1
  xdotool mousemove --window "$bare_window" 640 20 click 1
  sleep "$click_pause"
done
sleep 2  # the last step's ticks and the end screen

for name in program bare; do
  pid_var=${name}_pid
  pid=${!pid_var}
  if ! kill -0 "$pid" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ]; then
    status=0
    wait "$pid" || status=$?
    echo "idle_cost.sh: the $name window (PID $pid) ended early, exit status $status" >&2
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "idle_cost.sh: Xvfb ended too:" >&2; cat "$work/xvfb.log" >&2; }
    cat "$work/$name.log" >&2
    exit 2
  fi
done
program_hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status")
bare_hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$bare_pid/status")

awk -v tck="$(getconf CLK_TCK)" -v seconds="$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')" \
    -v p0="$program_start" -v p1="$program_end" -v b0="$bare_start" -v b1="$bare_end" \
    -v pn0="$program_ns_start" -v pn1="$program_ns_end" -v bn0="$bare_ns_start" -v bn1="$bare_ns_end" \
    -v phwm="$program_hwm" -v bhwm="$bare_hwm" '
BEGIN {
  pcpu = 100 * (p1 - p0) / tck / seconds
  bcpu = 100 * (b1 - b0) / tck / seconds
  pfine = 100 * (pn1 - pn0) / 1e9 / seconds
  bfine = 100 * (bn1 - bn0) / 1e9 / seconds
  cpu_limit = 1.2 * bcpu
  # Judged by the finer reading where the kernel gives one: over 20 s a
  # clock tick is 0.05 % of a core, a third of what the bare window uses.
  if (pfine > 0 && bfine > 0)
    cpu_ok = (pfine <= 1.2 * bfine && pfine < 1.0)
  else
    cpu_ok = (pcpu <= cpu_limit && pcpu < 1.0)
  hwm_limit = bhwm + 10 * 1024
  hwm_ok = (phwm <= hwm_limit)

  printf "Idle CPU over %.1f s (utime+stime, %d ticks/s; schedstat in brackets)\n", seconds, tck
  printf "  program      %6.3f %% of one core  (%d ticks)  [%.3f %%]\n", pcpu, p1 - p0, pfine
  printf "  bare window  %6.3f %% of one core  (%d ticks)  [%.3f %%]\n", bcpu, b1 - b0, bfine
  if (bcpu > 0) printf "  ratio        %6.2f x", pcpu / bcpu; else printf "  ratio        -     "
  if (bfine > 0) printf "  [%.2f x]", pfine / bfine
  printf "   (one tick is %.3f %% over this time)\n", 100 / tck / seconds
  printf "  target       <= 1.2 x bare [%.3f %%] and < 1 %%     %s\n", (pfine > 0 && bfine > 0) ? 1.2 * bfine : cpu_limit, cpu_ok ? "PASS" : "FAIL"
  printf "Peak resident memory over a whole presentation (VmHWM)\n"
  printf "  program      %8.1f MiB\n", phwm / 1024
  printf "  bare window  %8.1f MiB\n", bhwm / 1024
  printf "  difference   %8.1f MiB\n", (phwm - bhwm) / 1024
  printf "  target       <= bare + 10 MiB (%.1f MiB)              %s\n", hwm_limit / 1024, hwm_ok ? "PASS" : "FAIL"
  exit (cpu_ok && hwm_ok) ? 0 : 1
}'
