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

# A worked example's handouts: the flowchart with its pseudo-code.
example="$(dirname "$(realpath -e "$0")")/../data/priklady/faktorial.vdg"
run LANG=C.UTF-8 "$program" --handout example.pdf --example "$example" --tactile example-tactile.pdf 2>err \
  || fail "example: status $?: $(cat err)"
for file in example.pdf example-tactile.pdf; do
  pdfinfo "$file" | grep -qE '^Page size: +595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' \
    || fail "$file is not A4: $(pdfinfo "$file")"
done
pdfinfo example.pdf | grep -qE '^Pages: +1$' || fail "the example's handout is not one page"
example_pages=$(pdfinfo example-tactile.pdf | sed -n 's/^Pages: *//p')
[ "$example_pages" -ge 2 ] || fail "the example's tactile handout has no key page: $example_pages pages"
pdffonts example.pdf | tail -n +3 | awk '$(NF-4) != "yes" { bad = 1 } END { exit bad }' \
  || fail "a font is not embedded: $(pdffonts example.pdf)"
pdftotext example.pdf example.txt
for text in 'Faktoriál' 'dokud n > 1' 'f := f * n' 'vypiš "faktoriál je ", f'; do
  grep -qF -- "$text" example.txt || fail "the example's handout lacks '$text': $(cat example.txt)"
done
printf 'název: Chybný\nčti n\nkdyž n >\n' >bad.vdg

# name | environment | arguments | exit status | stderr holds
cases=(
  "missing file name|LANG=C.UTF-8|--handout|2|--handout needs the name of the PDF file"
  "empty file name|LANG=C.UTF-8|--tactile=|2|--tactile needs the name of the PDF file"
  "missing file name in Czech|LANG=cs_CZ.UTF-8|--tactile|2|za --tactile chybí jméno souboru PDF"
  "another argument|LANG=C.UTF-8|--handout a.pdf --atlas|2|--handout, --large-print and --tactile take nothing but --example: '--atlas'"
  "folder that does not exist|LANG=C.UTF-8|--handout missing/a.pdf|1|cannot write 'missing/a.pdf'"
  "folder that does not exist in Czech|LANG=cs_CZ.UTF-8|--tactile missing/a.pdf|1|soubor „missing/a.pdf“ nelze zapsat"
  "example without its file|LANG=C.UTF-8|--handout a.pdf --example|2|--example needs the name of an example file"
  "example without its file in Czech|LANG=cs_CZ.UTF-8|--tactile a.pdf --example=|2|za --example chybí jméno souboru příkladu"
  "two examples|LANG=C.UTF-8|--handout a.pdf --example bad.vdg --example=bad.vdg|2|only one --example at a time"
  "example that does not exist|LANG=C.UTF-8|--handout a.pdf --example none.vdg|1|the example 'none.vdg' cannot be drawn"
  "faulty example|LANG=C.UTF-8|--tactile a.pdf --example bad.vdg|1|bad.vdg:3:"
  "faulty example in Czech|LANG=cs_CZ.UTF-8|--handout a.pdf --example bad.vdg|1|příklad „bad.vdg“ nelze nakreslit"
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
[ ! -e missing ] && [ ! -e a.pdf ] || fail "a refused file left something behind"
echo "both handouts written without a display ($pages tactile pages, $example_pages for the example); ${#cases[@]} refusals as expected"
