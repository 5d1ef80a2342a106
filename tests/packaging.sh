#!/usr/bin/env bash
# The installed layout and the .deb: every file a Debian desktop expects,
# valid menu and AppStream entries, the version, and the launcher's rule
# for which folder becomes the notebook.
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
  share/man/man1/kelpmark.1 share/doc/kelpmark/index.html share/doc/kelpmark/copyright
  share/kelpmark/languages/LDeutsch.ini share/kelpmark/languages/LFrancais.ini
  share/kelpmark/sample/categori share/kelpmark/sample/0-0.txt share/kelpmark/sample/kelp.jpg
)

cmake --install "$build" --prefix "$work/prefix" > /dev/null
for f in "${expected[@]}"; do [ -f "$work/prefix/$f" ] || fail "not installed: $f"; done
[ -x "$work/prefix/bin/kelpmark-launcher" ] || fail "launcher not executable"
desktop-file-validate "$work/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" > /dev/null ||
  fail "metainfo does not validate"
grep -q "release version=\"$version\"" "$work/prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo version"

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
for f in "${expected[@]}"; do grep -q " \./usr/$f\$" <<< "$listing" || fail "not in the .deb: /usr/$f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libjpeg62-turbo libsodium23; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
echo "packaging: ${#expected[@]} files installed and packaged; version $version"
