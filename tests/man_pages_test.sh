#!/usr/bin/env bash
# The manual pages as mandoc and groff see them, and as a reader sees them
# wrapped at several widths: paths, options, the norm's name and long
# numbers never split, Czech words never hyphenated, no Czech line
# ending in a one-letter word, and no request left inside a line of text.
#   man_pages_test.sh <dist folder>
set -euo pipefail
dist=$(realpath -e "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

# name | page | Czech
pages=(
  "English|vyvojove-diagramy.1|no"
  "Czech|vyvojove-diagramy.cs.1|yes"
  "English, the example files|vyvojove-diagramy.5|no"
  "Czech, the example files|vyvojove-diagramy.cs.5|yes"
)
# Words that must reach the reader whole, however the page wraps.
whole=(/usr/share/vyvojove-diagramy --help --version -platform -style t12_*.txt LC_MESSAGES
       WAYLAND_DISPLAY cs_CZ.UTF-8 "ČSN ISO 5807" "4 294 967 295")

render() {  # <page> <width in ens>
  groff -k -man -Tutf8 -P-cbu -rLL="$2n" "$1" 2>/dev/null
}

for row in "${pages[@]}"; do
  IFS='|' read -r name page czech <<<"$row"
  file=$dist/$page
  lint=$(mandoc -K utf-8 -T lint -W warning "$file" 2>&1) || fail "$name: mandoc: $lint"
  [ -z "$lint" ] || fail "$name: mandoc: $lint"
  warnings=$(groff -k -ww -man -Tutf8 -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "$name: groff: $warnings"
  grep -q '^\.SH \(SEE ALSO\|VIZ TAKÉ\)$' "$file" || fail "$name: no SEE ALSO"
  grep -q '^\.SH \(BUGS\|CHYBY\)$' "$file" || fail "$name: no BUGS"

  wide=$(render "$file" 400)
  # A request that does not start its line is printed as text.
  ! grep -nE '\.(SH|SS|TP|PP|B|BR|BI|IR|RB|nf|fi)( |$)' <<<"$wide" || fail "$name: a request inside a line"
  for width in 50 64 80; do
    text=$(render "$file" "$width")
    for word in "${whole[@]}"; do
      expected=$(grep -cF -- "$word" <<<"$wide" || true)
      found=$(grep -cF -- "$word" <<<"$text" || true)
      [ "$found" -eq "$expected" ] \
        || fail "$name at $width columns: '$word' whole $found times, not $expected"
    done
    if [ "$czech" = yes ]; then
      ! grep -n '‐$' <<<"$text" || fail "$name at $width columns: a word is hyphenated"
      ! grep -nE '(^|[[:space:]])[kKsSvVzZoOuUaAiI]$' <<<"$text" \
        || fail "$name at $width columns: a one-letter word ends a line"
    fi
  done
done
echo "${#pages[@]} manual pages clean in mandoc and groff, wrapped at 50, 64 and 80 columns"
