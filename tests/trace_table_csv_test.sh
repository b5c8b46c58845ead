#!/usr/bin/env bash
# --trace --table FILE.csv without a display: the trace table read back by
# Python's csv module as a Czech spreadsheet reads it (";" apart, UTF-8,
# decimal comma), a fault as its last row, and a table that cannot be
# written said, the old file left whole.
#   trace_table_csv_test.sh <program> <bundled examples folder>
set -euo pipefail
program=$(realpath -e "$1")
examples=$(realpath -e "$2")
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # status stdout stderr are left in $status, $work/out, $work/err
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

# prumer.vdg: a loop, a "čti" in it, a decimal average.
run --trace "$examples/prumer.vdg" --table "$work/tabulka.csv"
[ "$status" -eq 0 ] || fail "--table: status $status: $(cat "$work/err")"
steps=$(tail -n1 "$work/out" | sed -E 's/^konec po ([0-9]+) krocích$/\1/')
python3 - "$work/tabulka.csv" "$steps" <<'PY' || fail "the CSV read back is not the trace table"
import csv, sys
path, steps = sys.argv[1], int(sys.argv[2])
raw = open(path, 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), 'no byte-order mark'
assert raw.endswith(b'\r\n'), 'a line does not end in CR LF'
with open(path, newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
head, body = rows[0], rows[1:]
assert head == ['Krok', 'Značka', 'Odpověď', 'počet', 'součet', 'i', 'známka', 'Výstup'], head
assert len(body) == steps, (len(body), steps)
assert all(len(r) == len(head) for r in rows), 'rows of different lengths'
assert [int(r[0]) for r in body] == list(range(1, steps + 1))
number = lambda text: float(text.replace(',', '.'))
last = dict(zip(head, body[-1]))
assert last['Značka'] == 'vypiš "průměr je ", součet / počet', last
assert last['Výstup'] == 'průměr je 1,75', last
assert number(last['součet']) / number(last['počet']) == 1.75
answers = [r[2] for r in body if r[1].startswith(('pro ', 'další '))]
assert answers == ['ano'] * 4 + ['ne'], answers
PY

# A run that stops at a fault: status 1, the fault its last row.
printf 'a := 0\nvypiš 1 / a\n' >"$work/nula.vdg"
run --trace "$work/nula.vdg" --table="$work/nula.csv"
[ "$status" -eq 1 ] || fail "a run with a fault: status $status"
python3 - "$work/nula.csv" <<'PY' || fail "the fault's row"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig'), delimiter=';'))
assert rows[-1] == ['2', 'vypiš 1 / a', '', '0', 'chyba: dělení nulou'], rows
PY

# A table that cannot be written: said, status 1, nothing else touched.
run --trace "$examples/prumer.vdg" --table "$work/nic/tabulka.csv"
[ "$status" -eq 1 ] || fail "a missing folder: status $status"
grep -qxF "vyvojove-diagramy: The file '$work/nic/tabulka.csv' cannot be written: the folder '$work/nic' does not exist." \
  "$work/err" || fail "a missing folder: $(cat "$work/err")"
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/jen_cteni"
  cp "$work/tabulka.csv" "$work/jen_cteni/"
  chmod a-w "$work/jen_cteni" "$work/jen_cteni/tabulka.csv"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY LANG=cs_CZ.UTF-8 "$program" --trace "$examples/nsd.vdg" \
    --table "$work/jen_cteni/tabulka.csv" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "a read-only folder: status $status"
  grep -qF "nelze zapsat: soubor je jen pro čtení." "$work/err" || fail "a read-only file: $(cat "$work/err")"
  cmp -s "$work/tabulka.csv" "$work/jen_cteni/tabulka.csv" || fail "the old table was touched"
  [ "$(ls "$work/jen_cteni")" = "tabulka.csv" ] || fail "a copy was left: $(ls "$work/jen_cteni")"
else
  echo "as root every file may be written: the read-only folder is not tried"
fi

# --table without its file.
for arguments in "--table" "--table="; do
  run --trace "$examples/prumer.vdg" $arguments
  [ "$status" -eq 2 ] && grep -qF -- "--table needs a file" "$work/err" || fail "'$arguments': status $status: $(cat "$work/err")"
done
echo "--trace --table wrote the tables as expected"
