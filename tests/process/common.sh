# Shared by the process tests: sourced after `work`, `pid` and `fail` are set.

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
