#!/usr/bin/env bash
# Takes docs/screenshot.png (for the README) from the real program on a copy of the sample
# notebook, under a virtual display of its own with a window manager.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
need=(xvfb openbox xdotool x11-apps imagemagick)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=$(bash "$root/scripts/as-root.sh")
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash "$root/scripts/build.sh" --target kelpmark

work=$(mktemp -d)
pids=()
cleanup() {
  # The program first, then the window manager and the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; sleep 0.3; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$root/share/sample" "$work/notebook"
mkdir -p "$work/home"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 > /dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=$display
openbox > /dev/null 2>&1 & pids+=($!)
sleep 0.5
(cd "$work/notebook" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" exec "$root/build/kelpmark") &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^kelpmark$' | head -1)
xdotool windowmove --sync "$window" 40 40
xdotool windowsize --sync "$window" 800 520
sleep 1.5
xwd -id "$window" | convert xwd:- png:"$root/docs/screenshot.png"
echo "docs/screenshot.png taken"
