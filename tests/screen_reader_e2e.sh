#!/usr/bin/env bash
# The real program as a screen reader meets it: a private D-Bus session bus,
# the AT-SPI bus on it, the program with accessibility on under its own
# Xvfb, and screen_reader_client.py listening over AT-SPI while it drives
# the lesson by the keyboard alone. Everything started here is stopped at
# the end.
#
#     screen_reader_e2e.sh <program> <lesson folder> <client.py> [first|late] [program's arguments...]
#
# With "late" the program starts first, as a user's own start would leave it
# (no accessibility variables, the bus saying no screen reader runs); only
# then does the bus say a screen reader runs and the client start, as Orca
# started after the program does. The client is screen_reader_client.py for
# the lesson, or another one with the same ready-file protocol for another
# window; the program's arguments (after "first") open that window.
#
# Exits 77 (skipped) only when Xvfb, the session bus or the AT-SPI bus
# cannot start.
set -euo pipefail

skip_code=77
program=$(realpath -e "$1")
lessons=$(realpath -e "$2")
client=$(realpath -e "$3")
order=${4:-first}
shift $(($# < 4 ? $# : 4))
program_arguments=("$@")
python=/usr/bin/python3            # Debian's, which has pyatspi
bus_launcher=/usr/libexec/at-spi-bus-launcher

skip() { echo "SKIP: $*"; exit "$skip_code"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install-deps installs xvfb)"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed (scripts/install-deps installs it)"
[ -x "$bus_launcher" ] || skip "no AT-SPI bus launcher (scripts/install-deps installs at-spi2-core)"
for tool in xdotool dbus-send "$python"; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done
"$python" -c 'import pyatspi' 2>/dev/null || fail "no pyatspi for $python (scripts/install-deps installs python3-pyatspi)"
[ -x "$program" ] || fail "not an executable: $program"

work=$(mktemp -d)
pids=()          # started here, stopped in reverse order
app_pid=
keep_work=1
cleanup() {
  local pid
  if [ -n "$app_pid" ]; then pids+=("$app_pid"); fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  if [ "$keep_work" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "Logs kept in $work" >&2
  fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls a command for up to 10 s.
await() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"   # where the AT-SPI bus puts its socket
# The examples' recovery files of this run only: none of the user's is
# offered, and none is left behind.
export XDG_STATE_HOME="$work/state"
# The examples and the tasks' solutions saved in this run stay in it too.
export XDG_DATA_HOME="$work/data"
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
await test -s "$work/display" || { cat "$work/xvfb.log"; keep_work=0; skip "Xvfb could not start"; }
export DISPLAY=":$(head -n1 "$work/display")"

# With VD_E2E_WINDOW_MANAGER=openbox the program's window is placed,
# framed and focused by openbox, as on a pupil's desktop.
if [ "${VD_E2E_WINDOW_MANAGER:-}" = openbox ]; then
  command -v openbox >/dev/null || skip "openbox is not installed (scripts/install-deps installs it)"
  HOME=$work openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || { cat "$work/openbox.log"; fail "openbox did not start"; }
fi

dbus-daemon --session --nofork --print-address=3 3>"$work/session-bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
await test -s "$work/session-bus" || { cat "$work/dbus.log"; keep_work=0; skip "the D-Bus session bus could not start"; }
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/session-bus")
export DBUS_SESSION_BUS_ADDRESS

# The launcher starts the accessibility bus; the registry is started on it
# when first asked, here, so that its process is known and stopped too.
"$bus_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
a11y_address() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    | sed -n 's/^ *string "\(.*\)"$/\1/p' | grep .
}
await a11y_address || { cat "$work/at-spi.log"; keep_work=0; skip "the AT-SPI bus could not start"; }
a11y=$(a11y_address)
registry_pid() {
  dbus-send --bus="$a11y" --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry \
    | sed -n 's/^ *uint32 //p' | grep .
}
dbus-send --bus="$a11y" --dest=org.a11y.atspi.Registry --print-reply /org/a11y/atspi/accessible/root \
  org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:ChildCount >/dev/null 2>&1 || true
await registry_pid || { cat "$work/at-spi.log"; keep_work=0; skip "the AT-SPI registry could not start"; }
pids+=("$(registry_pid)")
echo "Xvfb on $DISPLAY, AT-SPI bus $a11y"

a11y_flag() {  # <property> <true|false>
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status "string:$1" "variant:boolean:$2" >/dev/null
}

if [ "$order" = late ]; then
  a11y_flag IsEnabled false
  a11y_flag ScreenReaderEnabled false
  (cd "$lessons" && unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON && QT_QPA_PLATFORM=xcb exec "$program" "${program_arguments[@]}") \
    >"$work/program.log" 2>&1 &
  app_pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name DIAGRAMY >/dev/null \
    || { cat "$work/program.log"; fail "the program's window did not appear"; }
  sleep 1  # the program has settled without a screen reader
  a11y_flag IsEnabled true
  a11y_flag ScreenReaderEnabled true
  echo "The program started before the screen reader; the bus now says one runs"
  timeout 240 "$python" "$client" "$work/listening" &
  client_pid=$!
  pids+=("$client_pid")
  status=0
  wait "$client_pid" || status=$?
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone"; }
  [ "$status" -eq 0 ] || { cat "$work/program.log"; fail "a screen reader started after the program does not hear it (status $status)"; }
  keep_work=0
  exit 0
fi

# The client listens first; then the program starts.
timeout 240 "$python" "$client" "$work/listening" &
client_pid=$!
pids+=("$client_pid")
for _ in $(seq 300); do
  [ -e "$work/listening" ] && break
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.1
done
[ -e "$work/listening" ] || fail "the screen-reader client did not start listening"

(cd "$lessons" && QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "${program_arguments[@]}") \
  >"$work/program.log" 2>&1 &
app_pid=$!

status=0
wait "$client_pid" || status=$?
kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program is gone"; }
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the screen reader's checks failed (status $status)"; }
keep_work=0
