#!/usr/bin/env bash
# --grade as a teacher types it, without a display: a class's solutions,
# good, wrong, faulty and unreadable, each get their line and the class a
# summary, byte for byte, and the table for a spreadsheet the same; every
# bundled task's model solution passes; the exit statuses tell the outcome.
#   grade_command_test.sh <program> <bundled tasks folder> <their solutions folder>
set -euo pipefail
program=$(realpath -e "$1")
tasks=$(realpath -e "$2")
solutions=$(realpath -e "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # status stdout stderr are left in $status, $work/out, $work/err
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$program" "$@" \
    >"$work/out" 2>"$work/err") || status=$?
}

# Every bundled task: its model solution passes all, status 0.
for task in "$tasks"/*.vdu; do
  name=$(basename "$task" .vdu)
  run --grade "$task" "$solutions/$name.vdg"
  [ "$status" -eq 0 ] || fail "$name: the model solution: status $status: $(cat "$work/out" "$work/err")"
  head -n1 "$work/out" | grep -qE "^$solutions/$name.vdg: prošlo ([0-9]+) z \1 testů, [0-9]+ krok" \
    || fail "$name: $(cat "$work/out")"
done
[ "$(ls "$tasks"/*.vdu | wc -l)" -eq 6 ] || fail "not six bundled tasks"

# A class: one passes, one fails a hidden test, one loops, one reads more than a test gives,
# one is not UTF-8, one is binary, one is too large, one is missing, one is a folder.
cp "$tasks/3_nejvetsi.vdu" "$work/ukol.vdu"
cp "$solutions/3_nejvetsi.vdg" "$work/jana.vdg"
cp "$solutions/3_nejvetsi_chybne.vdg" "$work/petr.vdg"
printf 'čti a, b, c\ndokud a = a\n  a := a\nkonec\n' >"$work/smycka.vdg"
printf 'čti a, b, c, d\nvypiš a\n' >"$work/ctyri.vdg"
printf 'čti a\nvypiš (a\n' >"$work/chyby.vdg"
printf 'vypi\xb9 1\n' >"$work/latin2.vdg"
printf '\x7fELF\0\0\1' >"$work/program.vdg"
head -c 70000 /dev/zero | tr '\0' '#' >"$work/velky.vdg"
mkdir "$work/slozka.vdg"
run --grade ukol.vdu jana.vdg petr.vdg smycka.vdg ctyri.vdg chyby.vdg latin2.vdg program.vdg velky.vdg chybi.vdg slozka.vdg \
  --grade-csv tabulka.csv
[ "$status" -eq 1 ] || fail "the class: status $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the class: stderr: $(cat "$work/err")"
diff -u - "$work/out" <<'REPORT' || fail "the report differs"
jana.vdg: prošlo 5 z 5 testů, 28 kroků
petr.vdg: prošlo 4 z 5 testů, 37 kroků, neprošel test 4: očekáváno „-1“, vypsáno „0“
smycka.vdg: prošlo 0 z 5 testů, 250 kroků, neprošel test 1: víc než 50 kroků, řešení se nejspíš zacyklilo
ctyri.vdg: prošlo 0 z 5 testů, 5 kroků, neprošel test 1: čte víc vstupních hodnot, než test dává (3)
chyby.vdg: prošlo 0 z 5 testů, řešení má 1 chybu: řádek 2: očekávám „)“, ale je tu konec řádku
latin2.vdg: nelze přečíst: soubor není v kódování UTF-8
program.vdg: nelze přečíst: soubor není text (obsahuje nulové bajty)
velky.vdg: nelze přečíst: soubor je větší než 64 KiB
chybi.vdg: nelze přečíst: soubor neexistuje
slozka.vdg: nelze přečíst: je to složka, ne soubor
celkem 10 řešení: všemi testy prošlo 1, některým neprošlo 3, s chybami 1, nelze přečíst 5
REPORT
{ printf '\xef\xbb\xbf'; printf '%s\r\n' \
  'soubor;prošlo;testů;kroků;výsledek;test 1;test 2 (skrytý);test 3 (skrytý);test 4 (skrytý);test 5 (skrytý)' \
  'jana.vdg;5;5;28;prošlo vše;ano;ano;ano;ano;ano' \
  'petr.vdg;4;5;37;neprošel test 4: očekáváno „-1“, vypsáno „0“;ano;ano;ano;ne;ano' \
  'smycka.vdg;0;5;250;neprošel test 1: víc než 50 kroků, řešení se nejspíš zacyklilo;ne;ne;ne;ne;ne' \
  'ctyri.vdg;0;5;5;neprošel test 1: čte víc vstupních hodnot, než test dává (3);ne;ne;ne;ne;ne' \
  'chyby.vdg;0;5;;řešení má 1 chybu: řádek 2: očekávám „)“, ale je tu konec řádku;;;;;' \
  'latin2.vdg;0;5;;nelze přečíst: soubor není v kódování UTF-8;;;;;' \
  'program.vdg;0;5;;nelze přečíst: soubor není text (obsahuje nulové bajty);;;;;' \
  'velky.vdg;0;5;;nelze přečíst: soubor je větší než 64 KiB;;;;;' \
  'chybi.vdg;0;5;;nelze přečíst: soubor neexistuje;;;;;' \
  'slozka.vdg;0;5;;nelze přečíst: je to složka, ne soubor;;;;;'; } >"$work/expected.csv"
cmp "$work/expected.csv" "$work/tabulka.csv" || fail "the table differs: $(od -c "$work/tabulka.csv" | head -20)"

# A table that cannot be written is said, with status 4, after the report.
for target in "$work/zadna/slozka/t.csv|the folder '$work/zadna/slozka' does not exist" "$work|it is a folder" \
              "/dev/full|the disk is full"; do
  IFS='|' read -r path reason <<<"$target"
  run --grade ukol.vdu jana.vdg --grade-csv="$path"
  [ "$status" -eq 4 ] || fail "a table at $path: status $status"
  [ "$(cat "$work/err")" = "vyvojove-diagramy: the table '$path' cannot be written: $reason" ] \
    || fail "a table at $path: $(cat "$work/err")"
  grep -qF "jana.vdg: prošlo 5 z 5 testů" "$work/out" || fail "a table at $path: no report: $(cat "$work/out")"
done
run --grade ukol.vdu jana.vdg --grade-csv tabulka.csv
[ "$status" -eq 0 ] || fail "the whole class passing: status $status"
[ "$(wc -l <"$work/tabulka.csv")" -eq 2 ] || fail "the table was not replaced: $(cat "$work/tabulka.csv")"

# A task with faults grades nothing: its faults, status 3.
printf 'úloha: Chybná\ntest: 1 -> \ntest: 1,5 -> 2\nnejvýše kroků: 0\n' >"$work/chybna.vdu"
run --grade chybna.vdu jana.vdg
[ "$status" -eq 3 ] || fail "a task with faults: status $status"
diff -u - "$work/out" <<'FAULTS' || fail "the task's faults differ"
chybna.vdu:1: úloze chybí řádek „zadání:“ s textem pro žáka
chybna.vdu:2: za „->“ chybí očekávaný výstup
chybna.vdu:3: desetinná čísla se ve vstupních hodnotách testu píší s tečkou: 1.5
chybna.vdu:4: „nejvýše kroků:“ čeká celé číslo od 1 do 100000
FAULTS
run --grade zadna.vdu jana.vdg
[ "$status" -eq 3 ] && [ "$(cat "$work/out")" = "zadna.vdu:0: soubor neexistuje" ] \
  || fail "a missing task: status $status: $(cat "$work/out")"
run --grade slozka.vdg jana.vdg
[ "$status" -eq 3 ] && [ "$(cat "$work/out")" = "slozka.vdg:0: je to složka, ne soubor" ] \
  || fail "a folder as the task: status $status: $(cat "$work/out")"

# Command lines --grade cannot use: status 2 and the hint.
for arguments in "--grade" "--grade ukol.vdu" "--grade ukol.vdu jana.vdg --grade-csv" \
                 "--grade ukol.vdu jana.vdg --bogus" "--grade-csv t.csv --grade ukol.vdu jana.vdg" \
                 "--grade ukol.vdu jana.vdg --grade-csv a.csv --grade-csv b.csv"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 2 ] || fail "'$arguments': status $status, not 2"
  grep -qF -- "--help' for more information" "$work/err" || fail "'$arguments': $(cat "$work/err")"
done
# The table never overwrites the task or a solution, named alike or through a link.
ln -s jana.vdg "$work/odkaz.vdg"
for table in ukol.vdu jana.vdg ./jana.vdg odkaz.vdg; do
  run --grade ukol.vdu jana.vdg --grade-csv "$table"
  [ "$status" -eq 2 ] || fail "a table named $table: status $status"
  grep -qF "the table of --grade-csv would overwrite" "$work/err" || fail "a table named $table: $(cat "$work/err")"
done
cmp -s "$solutions/3_nejvetsi.vdg" "$work/jana.vdg" || fail "a solution was overwritten"
run --grade ukol.vdu
[ "$(head -n1 "$work/err")" = "vyvojove-diagramy: --grade needs a task file (.vdu) and at least one solution (.vdg)" ] \
  || fail "--grade without solutions: $(cat "$work/err")"
echo "--grade answered as expected"
