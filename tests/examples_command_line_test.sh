#!/usr/bin/env bash
# --check and --trace as a teacher types them, without a display: the
# bundled examples check clean and trace to their result, --input replaces
# a file's prepared values, faults are printed as FILE:LINE: zpráva with
# status 1, and a command line they cannot use is refused with status 2.
#   examples_command_line_test.sh <program> <bundled examples folder>
set -euo pipefail
program=$(realpath -e "$1")
examples=$(realpath -e "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # status stdout stderr are left in $status, $work/out, $work/err
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

# Every bundled example reads clean and ends with the output it is about.
# example | --input or empty | its last output
results=(
  "nejvetsi.vdg||výstup: největší je 7"
  "nejvetsi.vdg|3, 12.5, -1|výstup: největší je 12,5"
  "soucet.vdg||výstup: součet je 15"
  "soucet.vdg|0|výstup: součet je 0"
  "faktorial.vdg||výstup: faktoriál je 120"
  "nsd.vdg||výstup: největší společný dělitel je 12"
  "prumer.vdg||výstup: průměr je 1,75"
  "sude_liche.vdg||výstup: 7 je liché"
  "sude_liche.vdg|10|výstup: 10 je sudé"
  "pozdrav.vdg|\"Jan\"|výstup: Ahoj, Jan!"
  "linearni_hledani.vdg|4|výstup: 4 v poli není"
  "binarni_hledani.vdg|91|výstup: 91 je na místě 10"
  "binarni_hledani.vdg|3|výstup: 3 v poli není"
  "prvocislo.vdg|97|výstup: 97 je prvočíslo"
  "prvocislo.vdg|1|výstup: 1 není prvočíslo"
  "dvojkova_soustava.vdg|0|výstup: ve dvojkové soustavě: 0"
)
for row in "${results[@]}"; do
  IFS='|' read -r file input expected <<<"$row"
  if [ -n "$input" ]; then run --trace "$examples/$file" --input "$input"; else run --trace "$examples/$file"; fi
  [ "$status" -eq 0 ] || fail "$file ($input): status $status: $(cat "$work/out" "$work/err")"
  grep -qxF -- "$expected" "$work/out" || fail "$file ($input): no line '$expected' in: $(cat "$work/out")"
  tail -n1 "$work/out" | grep -qE '^konec po [0-9]+ krocích$' || fail "$file: last line $(tail -n1 "$work/out")"
done
run --check "$examples"/*.vdg
[ "$status" -eq 0 ] || fail "--check of the bundled examples: status $status: $(cat "$work/out")"
bundled=$(ls "$examples"/*.vdg | wc -l)
[ "$bundled" -ge 20 ] || fail "only $bundled bundled examples"
[ "$(grep -c ': bez chyb$' "$work/out")" -eq "$bundled" ] || fail "--check did not pass every file: $(cat "$work/out")"

# The whole trace of one example, line by line.
run --trace "$examples/nejvetsi.vdg"
diff -u - "$work/out" <<'TRACE' || fail "the trace of nejvetsi.vdg differs"
5: čti a, b, c → a = 3, b = 7, c = 5
6: max := a → max = 3
7: je b > max? 7 > 3 → ano
8: max := b → max = 7
10: je c > max? 5 > 7 → ne
výstup: největší je 7
konec po 6 krocích
TRACE

# Faults: every one of each file, and status 1.
printf 'čti\nx := (1\n' >"$work/chyby.vdg"
printf 'x := 1\n' >"$work/dobry.vdg"
run --check "$work/chyby.vdg" "$work/dobry.vdg" "$work/zadny.vdg"
[ "$status" -eq 1 ] || fail "--check with faults: status $status"
diff -u - "$work/out" <<FAULTS || fail "--check printed other faults"
$work/chyby.vdg:1: očekávám jméno proměnné, ale je tu konec řádku
$work/chyby.vdg:2: očekávám „)“, ale je tu konec řádku
$work/dobry.vdg: bez chyb
$work/zadny.vdg:0: soubor neexistuje
FAULTS
printf 'a := 0\nvypiš 1 / a\n' >"$work/nula.vdg"
run --trace "$work/nula.vdg"
[ "$status" -eq 1 ] || fail "a run that divides by zero: status $status"
[ "$(tail -n1 "$work/out")" = "chyba na řádku 2: dělení nulou" ] || fail "the run's fault: $(cat "$work/out")"
run --trace "$work/chyby.vdg"
[ "$status" -eq 1 ] && grep -qF "$work/chyby.vdg:1:" "$work/out" || fail "--trace of a faulty file: status $status"

# One expression of 30 000 operators (60 KiB) is one fault of its line, for
# --check and --trace alike, never a crash.
{ printf 'x := 1'; for _ in $(seq 3000); do printf '+1+1+1+1+1+1+1+1+1+1'; done; echo; } >"$work/hluboky.vdg"
[ "$(stat -c %s "$work/hluboky.vdg")" -gt 60000 ] || fail "the deep file is not 60 KiB"
for mode in --check --trace; do
  run "$mode" "$work/hluboky.vdg"
  [ "$status" -eq 1 ] || fail "$mode of a 60 KiB expression: status $status"
  [ "$(cat "$work/out")" = "$work/hluboky.vdg:1: výraz je příliš složitý (víc než 256 operací)" ] \
    || fail "$mode of a 60 KiB expression printed: $(head -c 300 "$work/out")"
done

# The values of --input are the example's: their faults are Czech in any
# locale (this script runs under C.UTF-8), with status 2.
# --input | its fault
input_faults=(
  "x|v --input je „x“, což není číslo"
  "1,5|desetinná čísla se v --input píší s tečkou: 1.5"
  "1, , 2|v --input chybí mezi čárkami hodnota"
  "99999999999999999999|v --input je číslo 99999999999999999999, které je příliš velké"
)
for row in "${input_faults[@]}"; do
  IFS='|' read -r input expected <<<"$row"
  run --trace "$examples/soucet.vdg" --input "$input"
  [ "$status" -eq 2 ] || fail "--input '$input': status $status"
  [ "$(head -n1 "$work/err")" = "vyvojove-diagramy: $expected" ] || fail "--input '$input': $(cat "$work/err")"
  grep -qF "Nápovědu vypíše" "$work/err" || fail "--input '$input': no Czech hint: $(cat "$work/err")"
done
run --trace "$examples/soucet.vdg" --input
[ "$status" -eq 2 ] && grep -qxF "vyvojove-diagramy: za --input chybí hodnoty" "$work/err" \
  || fail "--input without its values: status $status: $(cat "$work/err")"

# Chance: --seed=N before or after the file repeats a run and its first line
# says the seed; without one the seed is drawn and said, so the run can be
# repeated; a seed that is none is refused.
printf 'pro i od 1 do 5\n  vypiš náhodné(1, 1000)\nkonec\n' >"$work/kostka.vdg"
run --trace "$work/kostka.vdg" --seed=17
[ "$status" -eq 0 ] && [ "$(head -n1 "$work/out")" = "náhoda: 17" ] || fail "--seed=17: $(cat "$work/out" "$work/err")"
cp "$work/out" "$work/first"
run --seed 17 --trace "$work/kostka.vdg"
cmp -s "$work/out" "$work/first" || fail "--seed 17 before --trace gave another run: $(cat "$work/out")"
run --trace "$work/kostka.vdg"
drawn=$(head -n1 "$work/out" | sed -n 's/^náhoda: \([0-9]*\)$/\1/p')
[ -n "$drawn" ] || fail "a run without a seed does not say the seed drawn: $(head -n1 "$work/out")"
cp "$work/out" "$work/drawn"
run --trace "$work/kostka.vdg" --seed="$drawn"
cmp -s "$work/out" "$work/drawn" || fail "the seed said did not repeat the run"
run --trace "$work/kostka.vdg" --seed=-1
[ "$status" -eq 2 ] && grep -qF -- "--seed" "$work/err" || fail "--seed=-1: status $status: $(cat "$work/err")"

# Command lines the modes cannot use.
for arguments in "--check" "--trace" "--trace $examples/soucet.vdg --bogus"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" -eq 2 ] || fail "'$arguments': status $status, not 2"
  grep -qF -- "--help' for more information" "$work/err" || fail "'$arguments': $(cat "$work/err")"
done
echo "--check and --trace answered as expected"
