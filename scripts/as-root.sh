#!/usr/bin/env bash
# Prints the prefix that runs a command as root: nothing for root, "sudo"
# for a user who has it; fails with the reason otherwise.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
  echo ""
elif command -v sudo > /dev/null; then
  echo "sudo"
else
  echo "Installing packages needs root: run this as root, or install sudo and give $(id -un) the right to use it." >&2
  exit 1
fi
