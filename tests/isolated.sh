#!/bin/sh
# Runs a test binary with a home, data, config, cache, state, runtime and temp folder of its own:
# isolated.sh <folder> <command> [args...]
root=$1
shift
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/state" "$root/runtime" "$root/tmp" || exit 1
chmod 700 "$root/runtime" || exit 1
HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config XDG_CACHE_HOME=$root/cache \
  XDG_STATE_HOME=$root/state XDG_RUNTIME_DIR=$root/runtime TMPDIR=$root/tmp exec "$@"
