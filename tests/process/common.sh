# Shared by the process tests, sourced first: a work folder removed at the
# end (with a program still running killed), `fail`, and a home and XDG
# folders of the test's own under it; the program runs offscreen.
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2> /dev/null || true
  chmod -R u+w "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/home" "$work/config" "$work/state" "$work/data" "$work/cache"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data \
  XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen

# Waits (a safety limit only, 30 s) for the file the preloaded typist writes.
wait_for_file() {
  for _ in $(seq 300); do [ -f "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Sends SIGTERM and expects the program to end, with status 0, within 30 s.
terminate_and_expect_clean_end() {
  kill -TERM "$pid"
  for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && fail "still running 30 s after SIGTERM"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "ended with status $status: $(cat "$work/out")"
}
