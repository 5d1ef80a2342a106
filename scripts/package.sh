#!/usr/bin/env bash
# Builds the Debian package (build/deb/kelpmark_<version>_<arch>.deb) and
# installs it, through sudo when not run as root. With --no-install it only
# builds the package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
install=yes
[ "${1:-}" = --no-install ] && install=no
bash "$root/scripts/build.sh"
rm -rf "$root/build/deb"
(cd "$root/build" && cpack -G DEB -B "$root/build/deb")
debs=("$root"/build/deb/kelpmark_*.deb)
echo "Built ${debs[0]}"
[ "$install" = yes ] || exit 0
sudo=$(bash "$root/scripts/as-root.sh")
# --reinstall: a package rebuilt at the same version replaces the installed one.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "${debs[0]}"
