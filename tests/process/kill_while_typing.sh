#!/usr/bin/env bash
# Run on demand (it takes about ten minutes; not part of ctest):
#   bash tests/process/kill_while_typing.sh build/kelpmark build/tests/libkelpmark_typist.so [trials]
# The real program types at a person's pace at the end of a 1 MB note, with
# Save while typing on as it is at first, and is killed with SIGKILL at a
# random moment. The note file must then hold the text exactly as it stood
# at some moment of the last 3 s before the kill: never torn, never older.
set -euo pipefail
program=$(realpath "$1") typist=$(realpath "$2") trials=${3:-100}
. "$(dirname "$0")/common.sh"

notebook=$work/notebook
start=$work/start.txt
# About 1 MB that the typing goes after; the last line tells the typist the
# note is shown.
for i in $(seq 1 25000); do printf 'line %05d of the note as it stood before the typing\r\n' "$i"; done > "$start"
printf 'END-OF-START ' >> "$start"
typed=$(for i in $(seq 1 600); do printf 'w%04d ' "$i"; done)
printf '%s' "$typed" | cat "$start" - > "$work/whole.txt"
start_size=$(stat -c %s "$start")

worst_age=0 total_behind=0 torn=0 old=0
for trial in $(seq 1 "$trials"); do
  rm -rf "$notebook" "$work/log" "$work/out"
  mkdir -p "$notebook"
  printf 'note1\r\n' > "$notebook/tab0.tbs"
  cp "$start" "$notebook/0-0.txt"
  export KELPMARK_TYPIST_WAIT_FOR='*END-OF-START' KELPMARK_TYPIST_TEXT="$typed" KELPMARK_TYPIST_PACE_MS=20 \
    KELPMARK_TYPIST_LOG=$work/log KELPMARK_TYPIST_DONE=$work/done
  (cd "$notebook" && LD_PRELOAD=$typist exec "$program" > "$work/out" 2>&1) &
  pid=$!
  wait_for_file "$work/log" || fail "trial $trial: the typing never began: $(cat "$work/out")"
  # A random moment from half a second to 9 s into the typing.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.5 + 8.5 * r / 32767 }')"
  killed_at=$(date +%s%3N)
  kill -9 "$pid"
  wait "$pid" 2> /dev/null || true
  pid=

  size=$(stat -c %s "$notebook/0-0.txt")
  k=$((size - start_size))
  # Whatever was typed by 3 s before the kill is there.
  due=$(awk -v t=$((killed_at - 3000)) '$2 <= t { n = $1 } END { print n + 0 }' "$work/log")
  last=$(tail -n 1 "$work/log" | cut -d' ' -f1)
  if [ "$k" -lt 0 ] || ! cmp -s -n "$size" "$notebook/0-0.txt" "$work/whole.txt"; then
    torn=$((torn + 1))
    echo "trial $trial: TORN: $size bytes, not a text that was shown" >&2
    continue
  fi
  if [ "$k" -lt "$due" ]; then
    old=$((old + 1))
    echo "trial $trial: OLD: $k characters on disk, $due typed 3 s before the kill" >&2
    continue
  fi
  behind=$((last - k))
  # How long before the kill the text on disk stood in the editor.
  age=$(awk -v k="$k" -v t="$killed_at" '$1 == k + 1 && !done { print t - $2; done = 1 } END { if (!done) print 0 }' "$work/log")
  [ "$age" -gt "$worst_age" ] && worst_age=$age
  total_behind=$((total_behind + behind))
  echo "trial $trial: ok, $k of $last characters on disk, the text of $age ms before the kill"
done
echo "trials $trials: torn $torn, older than 3 s $old; worst age $worst_age ms; characters behind, mean $((total_behind / trials))"
[ "$torn" = 0 ] && [ "$old" = 0 ] || fail "the note file was not a recent whole text"
