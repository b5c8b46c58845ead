#!/usr/bin/env bash
# Makes the Debian package from this build with CPack, has lintian check it,
# unpacks it into a temporary folder (it is not installed) and checks what a
# user gets: the control fields, owners and modes, the files, the manual
# pages and documents as Debian wants them, and the program started the way
# its desktop entry starts it.
#   package_test.sh <build dir> <source dir> <version> <icon sizes...>
set -euo pipefail
build=$(realpath -e "$1")
source=$(realpath -e "$2")
version=$3
shift 3
icon_sizes=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

name=vyvojove-diagramy
id=cz.vyvojove_diagramy.VyvojoveDiagramy
arch=$(dpkg --print-architecture)

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
  || fail "cpack: $(cat "$work/cpack.log")"
deb=$work/cpack/${name}_${version}_${arch}.deb
[ -f "$deb" ] || fail "no ${name}_${version}_${arch}.deb: $(ls "$work/cpack")"

# Reproducible: made again after the installed files were touched, the
# package is the same byte for byte, and its time stamps are those of the
# last commit.
touch "$build/$name" "$build"/compressed/*/*/*/*.gz 2>/dev/null || touch "$build/$name"
cpack --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack-again.log" 2>&1 \
  || fail "cpack again: $(cat "$work/cpack-again.log")"
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packages of the same build differ"
rm -rf "$work/again"
if epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null); then
  stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
  stamps=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv | awk '{print $4 " " $5}' | sort -u)
  [ "$stamps" = "$stamp" ] || fail "the package's time stamps are not the last commit's ($stamp): $stamps"
fi

# lintian: no error and no warning (it complains about running as root).
# Its scratch files go to the work folder: it leaves some behind.
mkdir "$work/lintian-tmp"
status=0
TMPDIR="$work/lintian-tmp" lintian --fail-on error,warning "$deb" >"$work/lintian" 2>"$work/lintian.err" || status=$?
grep -v 'running with root privileges' "$work/lintian.err" >>"$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian: $(cat "$work/lintian")"
! grep -q '^[EW]: ' "$work/lintian" || fail "lintian: $(cat "$work/lintian")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Homepage)" ] || fail "no Maintainer or Homepage"
depends=$(field Depends)
# The fonts and the icon theme by name; Qt and the C++ runtime found by
# dpkg-shlibdeps in the binary.
for package in fonts-wine fonts-liberation hicolor-icon-theme libqt6widgets6 libqt6svg6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

# Everything belongs to root and no one else may write it; only the
# program is executable.
dpkg-deb --contents "$deb" >"$work/contents"
while read -r mode owner _ _ _ path _; do
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case $mode in
    d*) [ "$mode" = drwxr-xr-x ] || fail "directory $path has mode $mode" ;;
    -*) if [ "$path" = "./usr/bin/$name" ]; then expected=-rwxr-xr-x; else expected=-rw-r--r--; fi
        [ "$mode" = "$expected" ] || fail "$path has mode $mode, not $expected" ;;
    *) fail "$path is neither a file nor a directory: $mode" ;;
  esac
done <"$work/contents"

root=$work/root
dpkg-deb --extract "$deb" "$root"
dpkg-deb --control "$deb" "$work/control"
usr=$root/usr
share=$usr/share

# Every file is in md5sums with its sum, and nothing else is.
(cd "$root" && md5sum --check --quiet "$work/control/md5sums") || fail "md5sums do not match the files"
[ "$(wc -l <"$work/control/md5sums")" -eq "$(find "$root" -type f | wc -l)" ] || fail "md5sums do not list every file"

# Only /usr; the program stripped.
[ "$(ls "$root")" = usr ] || fail "files outside /usr: $(ls "$root")"
file "$usr/bin/$name" | grep -q 'ELF .* stripped' || fail "the program is not stripped: $(file "$usr/bin/$name")"
file "$usr/bin/$name" | grep -q 'not stripped' && fail "the program is not stripped"

# The lesson files, and nothing else, in the lesson folder.
lessons=$share/$name
for lesson in "$source"/data/t12_*.txt; do
  cmp -s "$lesson" "$lessons/$(basename "$lesson")" || fail "lesson file $(basename "$lesson") is not in the package"
done
[ "$(ls "$lessons" | wc -l)" -eq "$(( $(ls "$source"/data/t12_*.txt | wc -l) + 1 ))" ] \
  || fail "more than the lesson files and priklady/ in $lessons"
[ "$(ls "$lessons/priklady"/*.vdg | wc -l)" -eq "$(ls "$source/data/priklady"/*.vdg | wc -l)" ] \
  || fail "the bundled examples are not all in $lessons/priklady"
[ -f "$share/mime/packages/$name.xml" ] || fail "the examples' MIME type is not packaged"

# The desktop entry: valid, in Education, starting the program in the
# lesson folder of /usr, not in a folder of the build.
desktop=$share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Path=/usr/share/$name" "$desktop" || fail "$(grep '^Path=' "$desktop"), not Path=/usr/share/$name"
grep -q '^Categories=Education;' "$desktop" || fail "the desktop entry is not in Education"
metainfo=$share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
! grep -q '^[EW]: ' <<<"$out" || fail "appstreamcli: $out"
# English for everyone, Czech for Czech desktops.
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$desktop" && grep -q "^$key\[cs\]=" "$desktop" || fail "the desktop entry lacks $key or $key[cs]"
done
grep -qx 'Name=Flowcharts' "$desktop" || fail "the desktop entry's name is not English: $(grep '^Name=' "$desktop")"
grep -q '<summary xml:lang="cs">' "$metainfo" || fail "the metainfo has no Czech summary"
# Each screenshot the metainfo names is shipped, at the size it gives.
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\.png\)</image>|\3 \1 x \2|p' "$metainfo")
[ -n "$shots" ] || fail "the metainfo names no screenshot"
while read -r shot width _ height; do
  file "$share/doc/$name/screenshots/$shot" | grep -q "PNG image data, $width x $height" \
    || fail "screenshot $shot: $(file "$share/doc/$name/screenshots/$shot")"
done <<<"$shots"

# The icons: the drawing, and a picture of each size the build renders.
cmp -s "$source/dist/icons/$name.svg" "$share/icons/hicolor/scalable/apps/$name.svg" || fail "scalable icon"
expected_dirs=(scalable)
for side in "${icon_sizes[@]}"; do
  png=$share/icons/hicolor/${side}x${side}/apps/$name.png
  file "$png" | grep -q "PNG image data, $side x $side" || fail "icon ${side}x${side}: $(file "$png")"
  expected_dirs+=("${side}x${side}")
done
[ "$(ls "$share/icons/hicolor" | sort)" = "$(printf '%s\n' "${expected_dirs[@]}" | sort)" ] \
  || fail "icon folders $(ls "$share/icons/hicolor" | tr '\n' ' ')are not those of the sizes ${icon_sizes[*]}"

# Manual pages (English, and Czech under cs/) and the changelog compressed
# as gzip -9n does, from the files in dist/; the pages render without a
# warning from groff.
compressed() {  # <file in the package> <source>
  gzip -9nc "$2" | cmp -s - "$1" || fail "$1 is not $2 compressed with gzip -9n"
}
compressed "$share/man/man1/$name.1.gz" "$source/dist/$name.1"
compressed "$share/man/cs/man1/$name.1.gz" "$source/dist/$name.cs.1"
compressed "$share/doc/$name/changelog.gz" "$source/dist/changelog"
compressed "$share/man/man5/$name.5.gz" "$source/dist/$name.5"
compressed "$share/man/cs/man5/$name.5.gz" "$source/dist/$name.cs.5"
for page in "$share/man/man1/$name.1.gz" "$share/man/cs/man1/$name.1.gz" \
            "$share/man/man5/$name.5.gz" "$share/man/cs/man5/$name.5.gz"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/man1/$name.1.gz" 2>/dev/null | grep -q -- '--version' \
  || fail "the manual page does not explain --version"
zcat "$share/doc/$name/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
  || fail "the changelog's last entry is not version $version"
head -n1 "$share/doc/$name/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"

# The unpacked program answers its command line.
program=$usr/bin/$name
"$program" --version | head -n1 | grep -qx "$name $version" || fail "--version: $("$program" --version)"
LANG=cs_CZ.UTF-8 "$program" --help | grep -q '^Použití:' || fail "--help in Czech"
status=0
"$program" --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave status $status, not 2"

[ "$("$program" --trace "$lessons/priklady/soucet.vdg" | tail -n1)" = "konec po 14 krocích" ] \
  || fail "--trace of a packaged example"

# Started as the desktop starts it: Exec found on PATH, in the folder Path=
# names (here inside the unpacked tree), it keeps running until stopped.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop")
exec_line=${exec_line% %f}  # started without a file
path=$root$(sed -n 's/^Path=//p' "$desktop")
status=0
(cd "$path" && PATH="$usr/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 4 $exec_line >"$work/run.log" 2>&1) || status=$?
[ "$status" -eq 124 ] || fail "the unpacked program exited with status $status instead of running: $(cat "$work/run.log")"

echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, lintian clean, files complete, program runs"
