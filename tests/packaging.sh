#!/usr/bin/env bash
# The installed layout and the .deb: every file a Debian desktop expects,
# valid menu and AppStream entries, the version, the launcher's rule for
# which folder becomes the notebook, the hardened binary, and a .deb that
# lintian passes.
# Usage: packaging.sh <build dir> <source dir> <version>
set -euo pipefail
build=$1 src=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id=org.kelpmark.Kelpmark
expected=(
  bin/kelpmark bin/kelpmark-launcher
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man1/kelpmark.1.gz share/man/man1/kelpmark-launcher.1.gz
  share/doc/kelpmark/index.html share/doc/kelpmark/copyright share/doc/kelpmark/changelog.gz
  share/kelpmark/languages/LDeutsch.ini share/kelpmark/languages/LFrancais.ini
  share/kelpmark/sample/categori share/kelpmark/sample/0-0.txt share/kelpmark/sample/kelp.jpg
)

cmake --install "$build" --prefix "$work/prefix" > /dev/null
for f in "${expected[@]}"; do [ -f "$work/prefix/$f" ] || fail "not installed: $f"; done
[ -x "$work/prefix/bin/kelpmark-launcher" ] || fail "launcher not executable"
hints=$(desktop-file-validate "$work/prefix/share/applications/$id.desktop" 2>&1) || fail "desktop entry: $hints"
[ -z "$hints" ] || fail "desktop entry: $hints"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" > /dev/null ||
  fail "metainfo does not validate"
grep -q "release version=\"$version\"" "$work/prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo version"

# Debian's documentation rules: the manual compressed (the launcher's is the
# same page), a changelog whose latest entry is this version, and a
# machine-readable copyright whose licence text is the one in LICENSE.
man=$work/prefix/share/man/man1
gzip -t "$man/kelpmark.1.gz" || fail "manual not gzip"
gzip -dc "$man/kelpmark.1.gz" | grep -q '^\.TH KELPMARK 1' || fail "manual has no .TH line"
[ "$(readlink "$man/kelpmark-launcher.1.gz")" = kelpmark.1.gz ] || fail "launcher's manual is not the program's"
doc=$work/prefix/share/doc/kelpmark
latest=$(gzip -dc "$doc/changelog.gz" | head -1)
[[ "$latest" == "kelpmark ($version) "* ]] || fail "changelog's latest entry is not $version: $latest"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not machine-readable"
grep -qx 'License: Expat' "$doc/copyright" || fail "copyright names no Expat (MIT) licence"
diff <(sed -n '/^License: Expat$/,$p' "$doc/copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//') \
     <(sed -n '/^Permission/,$p' "$src/LICENSE") > "$work/licence.diff" ||
  fail "copyright's licence text differs from LICENSE: $(cat "$work/licence.diff")"

# Hardened as Debian builds: PIE, full RELRO (bound at start), stack
# protector, checked buffer functions.
binary=$work/prefix/bin/kelpmark
dynamic=$(readelf -d "$binary")
grep -q 'Flags:.*PIE' <<< "$dynamic" || fail "not a PIE"
grep -qE 'BIND_NOW|Flags:.* NOW' <<< "$dynamic" || fail "not bound at start (-z now)"
readelf -lW "$binary" | grep -q GNU_RELRO || fail "no RELRO (-z relro)"
symbols=$(readelf --dyn-syms -W "$binary")
grep -q '__stack_chk_fail' <<< "$symbols" || fail "no stack protector"
grep -qE '__[a-z]+_chk@' <<< "$symbols" || fail "no fortified functions"

# Answered without a display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/prefix/bin/kelpmark" --version)
[ "$out" = "kelpmark $version" ] || fail "--version said: $out"
env -u DISPLAY -u WAYLAND_DISPLAY "$work/prefix/bin/kelpmark" --help | grep -q "^Usage: kelpmark" || fail "--help"

# Launcher: which folder the program starts in, and what it is told. A
# stand-in program prints its folder, its arguments and KELPMARK_NOTEBOOK.
home="$work/home"
other="$work/other folder"
mkdir -p "$home" "$other"
printf '#!/bin/sh\necho "$(pwd -P)|$*|$KELPMARK_NOTEBOOK"\n' > "$work/show-folder"
chmod +x "$work/show-folder"
launch() {  # <current folder> <KELPMARK_NOTEBOOK> [argument]
  (cd "$1" && HOME="$home" KELPMARK_NOTEBOOK="$2" KELPMARK_PROGRAM="$work/show-folder" \
    "$work/prefix/bin/kelpmark-launcher" "${@:3}")
}
physical() { (cd "$1" 2>/dev/null && pwd -P) || echo "$1"; }
# A named folder is passed on, made absolute; the start folder is never home.
while IFS='|' read -r from env arg wantDir wantArg wantEnv; do
  got=$(launch "$from" "$env" ${arg:+"$arg"})
  want="$(physical "$wantDir")|$wantArg|$wantEnv"
  [ "$got" = "$want" ] || fail "launched in '$from' ($arg, $env): $got, not $want"
done <<ROWS
$home|||$home/Kelpmark||
/|||$home/Kelpmark||
$other|||$other||
$home||$other|$home/Kelpmark|$other|
$other||notes|$other|$other/notes|
$home|notes||$home/Kelpmark||$home/notes
$home||--help|$home/Kelpmark|--help|
ROWS
[ -d "$home/Kelpmark" ] || fail "~/Kelpmark not created"

# The .deb holds the same files under /usr, and depends on what it links.
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/kelpmark_"$version"_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do grep -qE " \./usr/$f( -> .*)?\$" <<< "$listing" || fail "not in the .deb: /usr/$f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libjpeg62-turbo libsodium23; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
# lintian reads only the package, no network.
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
echo "packaging: ${#expected[@]} files installed and packaged; version $version"
