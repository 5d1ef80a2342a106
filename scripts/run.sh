#!/usr/bin/env bash
# Builds Kelpmark and opens it on a notebook folder: the one named as the
# first argument, else ~/Kelpmark (created when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-${KELPMARK_NOTEBOOK:-$HOME/Kelpmark}}
bash "$root/scripts/build.sh" --target kelpmark
mkdir -p "$folder"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run it from a desktop session, or without one: xvfb-run bash scripts/run.sh $*" >&2
  exit 1
fi
cd "$folder"
exec "$root/build/kelpmark"
