#!/usr/bin/env bash
# Builds Kelpmark and opens it: on the notebook folder named as the first
# argument (made when missing, if its parent exists), else as a start
# without one does: KELPMARK_NOTEBOOK, else the notebook open when it last
# ended, else ~/Kelpmark (created when missing), its start folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=()
for arg in "$@"; do
  case $arg in
    /* | -* | '') args+=("$arg") ;;
    *) args+=("$PWD/$arg") ;;
  esac
done
case ${KELPMARK_NOTEBOOK:-/} in
  /*) ;;
  *) export KELPMARK_NOTEBOOK=$PWD/$KELPMARK_NOTEBOOK ;;
esac
bash "$root/scripts/build.sh" --target kelpmark
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run it from a desktop session, or without one: xvfb-run bash scripts/run.sh $*" >&2
  exit 1
fi
mkdir -p "$HOME/Kelpmark"
cd "$HOME/Kelpmark"
exec "$root/build/kelpmark" "${args[@]}"
