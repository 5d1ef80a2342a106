#!/bin/sh
# Runs a test process with a home, data, config, cache, state, runtime and
# temp folder of its own, made empty for this run and removed after it, so
# no run starts with what an earlier one left (a warm picture cache, say):
# isolated.sh <folder> <command> [args...]
mkdir -p "$1" || exit 1
root=$(mktemp -d "$1/run-XXXXXX") || exit 1
shift
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/state" "$root/runtime" "$root/tmp" || exit 1
chmod 700 "$root/runtime" || exit 1
HOME=$root/home XDG_DATA_HOME=$root/data XDG_CONFIG_HOME=$root/config XDG_CACHE_HOME=$root/cache \
  XDG_STATE_HOME=$root/state XDG_RUNTIME_DIR=$root/runtime TMPDIR=$root/tmp "$@"
status=$?
chmod -R u+w "$root" 2> /dev/null
rm -rf "$root"
exit $status
