#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed tree: the
# binary, the lesson files, the desktop entry, the icons and the metainfo,
# validated with the desktop's own tools, and the program started the way the
# desktop entry starts it.
#   install_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

id=cz.vyvojove_diagramy.VyvojoveDiagramy
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
lessons=$prefix/share/vyvojove-diagramy

[ -x "$prefix/bin/vyvojove-diagramy" ] || fail "no binary in bin/"
# The build tree's pointer to the source tree's examples stays behind.
[ "$(ls -A "$prefix/bin")" = vyvojove-diagramy ] || fail "more than the binary in bin/: $(ls -A "$prefix/bin")"
for file in "$source"/data/t12_*.txt; do
  cmp -s "$file" "$lessons/$(basename "$file")" || fail "lesson file $(basename "$file") not installed"
done
[ "$(ls "$lessons"/t12_* | wc -l)" -eq 8 ] || fail "expected the eight lesson files in $lessons"
for file in "$source"/data/priklady/*.vdg; do
  cmp -s "$file" "$lessons/priklady/$(basename "$file")" || fail "example $(basename "$file") not installed"
done
for file in "$source"/data/ulohy/*.vdu; do
  cmp -s "$file" "$lessons/ulohy/$(basename "$file")" || fail "task $(basename "$file") not installed"
done
[ "$(ls "$lessons/ulohy" | wc -l)" -eq 6 ] || fail "not the six tasks in $lessons/ulohy"
[ "$(ls "$lessons" | wc -l)" -eq 10 ] || fail "more than the lesson files, priklady/ and ulohy/ in $lessons"

# The file types of examples and tasks: *.vdg and *.vdu known once the
# MIME database is built, tasks as text a teacher edits.
cp -r "$prefix/share/mime" "$prefix/mime-check"
update-mime-database "$prefix/mime-check" || fail "update-mime-database"
grep -qx 'application/x-vyvojove-diagramy:\*.vdg' "$prefix/mime-check/globs" || fail "no *.vdg in the MIME globs"
grep -qx 'application/x-vyvojove-diagramy-uloha:\*.vdu' "$prefix/mime-check/globs" || fail "no *.vdu in the MIME globs"
grep -qx 'application/x-vyvojove-diagramy-uloha text/plain' "$prefix/mime-check/subclasses" \
  || fail "a task is not text in the MIME database"
rm -rf "$prefix/mime-check"

# Desktop entry: valid, starts the installed binary in the installed lesson folder.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Path=$lessons" "$desktop" || fail "Path= is not $lessons"
grep -qx "Name=Flowcharts" "$desktop" || fail "Name is not Flowcharts"
grep -qx "Name\[cs\]=Vývojové diagramy" "$desktop" || fail "Name[cs] is not Vývojové diagramy"
grep -q "^Categories=.*Education;" "$desktop" || fail "not in Education"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$exec_line" = "vyvojove-diagramy %f" ] || fail "Exec is '$exec_line'"
grep -qx "MimeType=application/x-vyvojove-diagramy;application/x-vyvojove-diagramy-uloha;" "$desktop" \
  || fail "the desktop entry does not open .vdg and .vdu files"
grep -qx "Exec=vyvojove-diagramy --examples" "$desktop" || fail "no desktop action for the examples"
atlas_exec=$(sed -n '/^\[Desktop Action atlas\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$atlas_exec" = "vyvojove-diagramy --atlas" ] || fail "the atlas action's Exec is '$atlas_exec'"
exec_line=${exec_line% %f}  # started without a file

# AppStream metainfo.
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"

# Icons: every size from the program's own drawing.
for side in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${side}x${side}/apps/vyvojove-diagramy.png
  file "$png" | grep -q "PNG image data, $side x $side" || fail "icon ${side}x${side}: $(file "$png")"
done
cmp -s "$source/dist/icons/vyvojove-diagramy.svg" "$prefix/share/icons/hicolor/scalable/apps/vyvojove-diagramy.svg" \
  || fail "scalable icon"

# Started as the desktop does (Exec in Path, found on PATH), it keeps running
# until it is stopped.
status=0
(cd "$lessons" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 3 "$exec_line" >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] || fail "the installed program exited with status $status instead of running"
echo "installed tree in $prefix is complete and valid"
