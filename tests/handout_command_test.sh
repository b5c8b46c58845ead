#!/usr/bin/env bash
# --handout and --tactile as a teacher runs them: without a display, the
# real catalogue into PDF files that poppler reads back; a file that cannot
# be written and a command line the mode does not understand are refused.
#   handout_command_test.sh <program>
set -euo pipefail
program=$(realpath -e "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES "$@"; }

cd "$work"
run LANG=C.UTF-8 "$program" --handout handout.pdf --tactile=tactile.pdf 2>err || fail "status $?: $(cat err)"
for file in handout.pdf tactile.pdf; do
  pdfinfo "$file" | grep -qE '^Page size: +595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' \
    || fail "$file is not A4: $(pdfinfo "$file")"
done
pdfinfo handout.pdf | grep -qE '^Pages: +1$' || fail "the handout is not one page"
pages=$(pdfinfo tactile.pdf | sed -n 's/^Pages: *//p')
[ "$pages" -ge 2 ] || fail "the tactile handout has no key page: $pages pages"
pdftotext handout.pdf - | grep -q 'Datové značky' || fail "the handout's text cannot be extracted"

# name | environment | arguments | exit status | stderr holds
cases=(
  "missing file name|LANG=C.UTF-8|--handout|2|--handout needs the name of the PDF file"
  "empty file name|LANG=C.UTF-8|--tactile=|2|--tactile needs the name of the PDF file"
  "missing file name in Czech|LANG=cs_CZ.UTF-8|--tactile|2|za --tactile chybí jméno souboru PDF"
  "another argument|LANG=C.UTF-8|--handout a.pdf --atlas|2|--handout and --tactile take nothing else: '--atlas'"
  "folder that does not exist|LANG=C.UTF-8|--handout missing/a.pdf|1|cannot write 'missing/a.pdf'"
  "folder that does not exist in Czech|LANG=cs_CZ.UTF-8|--tactile missing/a.pdf|1|soubor „missing/a.pdf“ nelze zapsat"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name environment arguments expected_status stderr_text <<<"$row"
  status=0
  # shellcheck disable=SC2086  # the environment and the arguments are word lists
  run $environment "$program" $arguments >out 2>err || status=$?
  [ "$status" -eq "$expected_status" ] || fail "$name: exit status $status, not $expected_status: $(cat err)"
  grep -qF -- "$stderr_text" err || fail "$name: stderr lacks '$stderr_text': $(cat err)"
  [ ! -s out ] || fail "$name: stdout is not empty"
done
[ ! -e missing ] || fail "a refused file left something behind"
echo "both handouts written without a display ($pages tactile pages); ${#cases[@]} refusals as expected"
