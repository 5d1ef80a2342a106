#!/usr/bin/env bash
# Installs the Debian packages Kelpmark needs to build, run and test, when
# any of them is missing. Works as root or through sudo.
set -euo pipefail
# poppler-utils: pdftotext, with which the tests read printouts back;
# desktop-file-utils, appstream and dpkg-dev check and build the package.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev libgmock-dev libjpeg-dev libsodium-dev xvfb xauth poppler-utils
          desktop-file-utils appstream dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
