#!/usr/bin/env bash
# --handout and --tactile as a teacher runs them: without a display, the
# real catalogue into PDF files that poppler reads back; a file that cannot
# be written and a command line the mode does not understand are refused,
# with the reason, and an old file stays whole: a read-only one, one on a
# full disk (a small tmpfs, when this may mount one), /dev/full, the same
# file named twice.
#   handout_command_test.sh <program>
set -euo pipefail
program=$(realpath -e "$1")
work=$(mktemp -d)
small_disk="$work/small"
cleanup() {
  if mountpoint -q "$small_disk" 2>/dev/null; then umount "$small_disk"; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM  # still through cleanup, so no small disk stays mounted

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
# A tab has no cell in liblouis's Czech braille.
printf 'název: Tabulátor\nvypiš "a\tb"\n' >tab.vdg
mkdir sub

# name | environment | arguments | exit status | stderr holds
cases=(
  "missing file name|LANG=C.UTF-8|--handout|2|--handout needs the name of the PDF file"
  "empty file name|LANG=C.UTF-8|--tactile=|2|--tactile needs the name of the PDF file"
  "missing file name in Czech|LANG=cs_CZ.UTF-8|--tactile|2|za --tactile chybí jméno souboru PDF"
  "another argument|LANG=C.UTF-8|--handout a.pdf --atlas|2|--handout, --large-print and --tactile take nothing but --example: '--atlas'"
  "folder that does not exist|LANG=C.UTF-8|--handout missing/a.pdf|1|cannot write 'missing/a.pdf': the folder 'missing' does not exist"
  "folder that does not exist in Czech|LANG=cs_CZ.UTF-8|--tactile missing/a.pdf|1|soubor „missing/a.pdf“ nelze zapsat: složka „missing“ neexistuje"
  "a folder for the file|LANG=cs_CZ.UTF-8|--handout sub|1|soubor „sub“ nelze zapsat: je to složka"
  "a device that is full|LANG=C.UTF-8|--tactile /dev/full|1|cannot write '/dev/full': the disk is full"
  "a device that is full in Czech|LANG=cs_CZ.UTF-8|--handout /dev/full|1|na disku není dost místa"
  "a text without braille|LANG=cs_CZ.UTF-8|--tactile a.pdf --example tab.vdg|1|nelze převést do Braillova písma"
  "the same file twice|LANG=C.UTF-8|--handout a.pdf --tactile=./a.pdf|2|'a.pdf' and './a.pdf' are the same file"
  "the same file twice, spelt apart|LANG=cs_CZ.UTF-8|--tactile $work/a.pdf --handout sub/../a.pdf|2|jsou tentýž soubor"
  "a handout over its example|LANG=C.UTF-8|--handout tab.vdg --example ./tab.vdg|2|are the same file"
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
[ ! -e missing ] && [ ! -e a.pdf ] && [ -z "$(ls -A sub)" ] || fail "a refused file left something behind: $(ls -A . sub)"
grep -q 'vypiš' tab.vdg || fail "a handout overwrote its example"

# An old file that cannot be replaced stays as it was, and nothing is left
# beside it. `old_file_stays NAME DIR STDERR_TEXT MODE COMMAND…`, MODE the
# old file's, as chmod takes it.
old_file_stays() {
  local name=$1 dir=$2 expected=$3 mode=$4
  shift 4
  rm -f "$dir/old.pdf"
  printf 'the old handout\n' >"$dir/old.pdf"
  chmod "$mode" "$dir/old.pdf"
  local status=0
  (cd "$dir" && run LANG=C.UTF-8 "$@" --tactile old.pdf) >out 2>err || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1: $(cat err)"
  grep -qF -- "cannot write 'old.pdf': $expected" err || fail "$name: stderr lacks '$expected': $(cat err)"
  [ "$(cat "$dir/old.pdf")" = 'the old handout' ] || fail "$name: the old file is not whole"
  [ "$(ls -A "$dir")" = old.pdf ] || fail "$name: left behind: $(ls -A "$dir")"
}
mkdir readonly
chmod a+rwx readonly  # the folder may be written in, the file not
as_pupil=()
tried=
if [ "$(id -u)" -eq 0 ]; then
  # Root may write any file: the pupil's view, as an unprivileged user.
  chmod a+rx "$work"
  as_pupil=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  command -v setpriv >/dev/null || as_pupil=()
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_pupil[@]} -gt 0 ]; then
  old_file_stays "a read-only file" readonly "the file is read-only" a=r "${as_pupil[@]}" "$program"
  mkdir locked
  chmod a=rx locked
  status=0
  run LANG=cs_CZ.UTF-8 "${as_pupil[@]}" "$program" --handout locked/a.pdf 2>err || status=$?
  [ "$status" -eq 1 ] && grep -qF 'do složky „locked“ nemáte právo zapisovat' err \
    || fail "a folder that may not be written in: status $status: $(cat err)"
  tried="a read-only file, a folder that may not be written in, "
else
  echo "SKIP a read-only file: run as root without setpriv, nothing is read-only"
fi

mkdir "$small_disk"
if mount -t tmpfs -o size=48k tmpfs "$small_disk" 2>mount-error; then
  # The tactile handout (about 80 kB) does not fit; the print one does.
  old_file_stays "a full disk" "$small_disk" "the disk is full" u=rw,go=r "$program"
  run LANG=C.UTF-8 "$program" --handout "$small_disk/old.pdf" 2>err || fail "a full disk: the print handout: $(cat err)"
  pdfinfo "$small_disk/old.pdf" >/dev/null || fail "a full disk: the old file is not replaced by the handout that fits"
  tried="${tried}a full disk"
else
  echo "SKIP a full disk: no small tmpfs can be mounted here: $(cat mount-error)"
fi
tried=${tried%, }
echo "both handouts written without a display ($pages tactile pages, $example_pages for the example); ${#cases[@]} refusals as expected; the old file whole: ${tried:-only where the cases above try it}"
