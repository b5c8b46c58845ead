#!/usr/bin/env bash
# The command line: --help and --version in the locale's language, and a
# command line the program does not understand refused with status 2. All of
# it is answered without a display: a program that reached for the window
# system here would abort instead. Qt's own options still open the window.
#   command_line_test.sh <program> <version> <lesson folder>
set -euo pipefail
program=$(realpath -e "$1")
version=$2
lessons=$(realpath -e "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# name | environment | arguments | exit status | stdout matches (ERE) | stderr holds
cases=(
  "help|LANG=C.UTF-8|--help|0|^Usage: vyvojove-diagramy \[OPTION\] \[FILE\.vdg\]$|"
  "short help|LANG=C.UTF-8|-h|0|^  -v, --version  *show the version and exit$|"
  "help in Czech|LANG=cs_CZ.UTF-8|--help|0|^Použití: vyvojove-diagramy \[VOLBA\] \[SOUBOR\.vdg\]$|"
  "LC_ALL before LANG|LANG=cs_CZ.UTF-8 LC_ALL=en_GB.UTF-8|--help|0|^Usage:|"
  "LC_MESSAGES before LANG|LANG=en_GB.UTF-8 LC_MESSAGES=cs_CZ.UTF-8|-h|0|^  -h, --help  *vypíše tuto nápovědu a skončí$|"
  "no locale|LANG=|--help|0|^Usage:|"
  "bare cs|LANG=cs|--help|0|^Použití:|"
  "Kashubian is not Czech|LANG=csb_PL.UTF-8|--help|0|^Usage:|"
  "version|LANG=C.UTF-8|--version|0|^vyvojove-diagramy ${version//./\\.}$|"
  "short version in Czech|LANG=cs_CZ.UTF-8|-v|0|^Toto je svobodný software pod licencí MIT|"
  "Qt options before --help|LANG=C.UTF-8|-style fusion -reverse --help|0|^Usage:|"
  "unknown option|LANG=C.UTF-8|--bogus|2||vyvojove-diagramy: unknown option '--bogus'"
  "unknown option in Czech|LANG=cs_CZ.UTF-8|-x|2||vyvojove-diagramy: neznámá volba „-x“"
  "unknown option beside --help|LANG=C.UTF-8|--help --colour|2||unknown option '--colour'"
  "bundled short options|LANG=C.UTF-8|-hv|2||unknown option '-hv'"
  "an argument|LANG=C.UTF-8|t12_data.txt|2||unexpected argument 't12_data.txt': the program takes one example file (.vdg), alone or after --examples"
  "an argument after --|LANG=C.UTF-8|-- -h|2||unexpected argument '-h'"
  "an example file beside an option|LANG=cs_CZ.UTF-8|--atlas soucet.vdg|2||nečekaný argument „soucet.vdg“: program přijímá jeden soubor s příkladem (.vdg), samotný nebo za --examples"
  "Qt option without its value|LANG=C.UTF-8|-platform|2||Missing value after '-platform'"
  "Qt option without its value in Czech|LANG=cs_CZ.UTF-8|-style|2||vyvojove-diagramy: chybí hodnota za volbou „-style“"
  "a value given to --help|LANG=C.UTF-8|--help=yes|2||Unexpected value after '--help'"
  "a value given to --help in Czech|LANG=cs_CZ.UTF-8|--version=2|2||volba „--version“ nepřijímá hodnotu"
  "help names the atlas|LANG=C.UTF-8|--help|0|^  --seed=N  *the same, with a repeatable quiz|"
  "help names the grading|LANG=C.UTF-8|--help|0|^  --grade TASK\.vdu FILE\.\.\.  *run the tests of a task|"
  "help names the grading in Czech|LANG=cs_CZ.UTF-8|--help|0|^  --grade-csv SOUBOR\.csv  *s --grade: výsledky zapíše|"
  "a grade table alone|LANG=cs_CZ.UTF-8|--grade-csv t.csv|2||vyvojove-diagramy: --grade-csv patří za --grade"
  "seed not a number|LANG=C.UTF-8|--seed=abc|2||--seed takes a whole number from 0 to 4294967295, not 'abc'"
  "negative seed|LANG=C.UTF-8|--atlas --seed=-1|2||not '-1'"
  "seed past 32 bits|LANG=C.UTF-8|--seed=4294967296|2||not '4294967296'"
  "empty seed in Czech|LANG=cs_CZ.UTF-8|--seed=|2||--seed očekává celé číslo od 0 do 4 294 967 295, ne „“"
  "seed without its value|LANG=C.UTF-8|--seed|2||Missing value after '--seed'"
  "task without its file|LANG=C.UTF-8|--task|2||Missing value after '--task'"
  "help names the task mode|LANG=C.UTF-8|--help|0|^  --task FILE\.vdu  *open a task in the worked examples|"
  "help names the task mode in Czech|LANG=cs_CZ.UTF-8|--help|0|^  --task SOUBOR\.vdu  *otevře úlohu v řešených příkladech|"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name environment arguments expected_status stdout_pattern stderr_text <<<"$row"
  status=0
  # shellcheck disable=SC2086  # the environment and the arguments are word lists
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG \
    $environment "$program" $arguments >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$expected_status" ] \
    || fail "$name: exit status $status, not $expected_status; stderr: $(cat "$work/err")"
  if [ "$expected_status" -eq 0 ]; then
    grep -qE -- "$stdout_pattern" "$work/out" || fail "$name: stdout lacks /$stdout_pattern/: $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "$name: stderr is not empty: $(cat "$work/err")"
  else
    grep -qF -- "$stderr_text" "$work/err" || fail "$name: stderr lacks '$stderr_text': $(cat "$work/err")"
    grep -qF -- "--help' for more information" "$work/err" \
      || grep -qF -- "Nápovědu vypíše" "$work/err" || fail "$name: stderr does not point to --help"
    [ ! -s "$work/out" ] || fail "$name: stdout is not empty: $(cat "$work/out")"
  fi
done

# The help is plain text for a terminal: no no-break space in it.
nbsp=$(printf '\302\240')
for locale in C.UTF-8 cs_CZ.UTF-8; do
  env -u LC_ALL -u LC_MESSAGES LANG=$locale "$program" --help >"$work/out"
  ! grep -nF "$nbsp" "$work/out" || fail "--help in $locale holds a no-break space"
done

# Without a display: one line on stderr and status 1, not Qt's abort; also
# where DISPLAY names an X server that is not there.
mkdir -m 700 "$work/runtime"
absent=900  # a display number no X server on this machine holds
while [ -e "/tmp/.X$absent-lock" ] || [ -e "/tmp/.X11-unix/X$absent" ]; do absent=$((absent + 1)); done
# name | environment | stderr
no_display=(
  "nothing set|LANG=C.UTF-8|vyvojove-diagramy: cannot open the window: no display answers (DISPLAY, WAYLAND_DISPLAY)"
  "nothing set in Czech|LANG=cs_CZ.UTF-8|vyvojove-diagramy: okno nelze otevřít, neodpovídá žádný displej (DISPLAY, WAYLAND_DISPLAY)"
  "an absent X server|LANG=C.UTF-8 DISPLAY=:$absent|vyvojove-diagramy: cannot open the window: no display answers (DISPLAY, WAYLAND_DISPLAY)"
  "an absent compositor|LANG=C.UTF-8 XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=absent-97|vyvojove-diagramy: cannot open the window: no display answers (DISPLAY, WAYLAND_DISPLAY)"
)
for row in "${no_display[@]}"; do
  IFS='|' read -r name environment expected <<<"$row"
  status=0
  # shellcheck disable=SC2086  # the environment is a word list
  (cd "$lessons" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG \
    XDG_RUNTIME_DIR="$work/runtime" $environment "$program" >"$work/out" 2>"$work/err") || status=$?
  [ "$status" -eq 1 ] || fail "no display, $name: exit status $status, not 1; stderr: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$expected" ] || fail "no display, $name: stderr is not the one line '$expected': $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "no display, $name: stdout is not empty"
done

# Qt's options are left to Qt: the window opens and keeps running; so does
# the atlas's, with and without a seed.
for arguments in "-style fusion" "--atlas" "--seed=4294967295" "--atlas --seed 0"; do
  status=0
  # shellcheck disable=SC2086  # a word list
  (cd "$lessons" && timeout 3 "$program" -platform offscreen $arguments >/dev/null 2>&1) || status=$?
  [ "$status" -eq 124 ] || fail "with $arguments the program exited with status $status instead of running"
done
echo "${#cases[@]} command lines answered as expected; ${#no_display[@]} ways of having no display told in one line; Qt's options and the atlas's open a window"
