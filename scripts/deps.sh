#!/usr/bin/env bash
# Installs the Debian packages Kelpmark needs to build, run and test, when
# any of them is missing. Works as root or through sudo.
set -euo pipefail
# file: CPack reads the binaries' kinds with it; dpkg-dev (dpkg-shlibdeps)
# finds the package's Depends; lintian, desktop-file-utils and appstream
# check the package; binutils (readelf) its hardening. poppler-utils:
# pdftotext, with which the tests read printouts back; fonts-dejavu-core:
# the font the tests draw with; xvfb and xauth: xvfb-run, for a start
# without a desktop; qt6-translations-l10n: the standard dialogs' buttons in
# the desktop's language. libxdamage-dev and libxtst-dev: the outside
# bench's meter; openbox and libjpeg-turbo-progs (djpeg): what it runs.
packages=(cmake ninja-build g++ binutils pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev libgmock-dev libjpeg-dev libsodium-dev xvfb xauth poppler-utils fonts-dejavu-core
          desktop-file-utils appstream dpkg-dev file lintian qt6-translations-l10n
          libxdamage-dev libxtst-dev openbox libjpeg-turbo-progs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=$(bash "$(dirname "$0")/as-root.sh")
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
