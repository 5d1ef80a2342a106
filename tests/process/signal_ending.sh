#!/usr/bin/env bash
# The real program on a notebook whose note cannot be written: text is typed,
# SIGTERM arrives, and with nobody to answer a question the program keeps the
# text under $XDG_STATE_HOME/kelpmark, saves its settings and ends.
# Usage: signal_ending.sh <kelpmark binary> <typist library>
set -euo pipefail
program=$1 typist=$2
. "$(dirname "$0")/common.sh"

notebook=$work/notebook
mkdir -p "$notebook"
printf 'note1\r\nnote2\r\n' > "$notebook/tab0.tbs"
printf 'first words' > "$notebook/0-0.txt"
# A file nobody may write is refused even to root.
chmod a-w "$notebook/0-0.txt"

export KELPMARK_TYPIST_WAIT_FOR='first words' KELPMARK_TYPIST_TEXT=' typed later' \
  KELPMARK_TYPIST_DONE=$work/typed
(cd "$notebook" && LD_PRELOAD=$typist exec "$program" > "$work/out" 2>&1) &
pid=$!

wait_for_file "$work/typed" || fail "the editor never showed the note: $(cat "$work/out")"
[ "$(cat "$work/typed")" = "first words typed later" ] || fail "typed: $(cat "$work/typed")"
# Now the folder cannot be written either (for a user other than root).
chmod a-w "$notebook"

terminate_and_expect_clean_end

[ "$(cat "$notebook/0-0.txt")" = "first words" ] || fail "the note file changed"
shopt -s nullglob
kept=("$work/state/kelpmark/"kept-*.txt)
[ ${#kept[@]} = 1 ] || fail "kept files: ${kept[*]:-none}"
grep -qxF "Notebook=$notebook/" "${kept[0]}" || fail "no notebook folder in: $(cat "${kept[0]}")"
grep -qxF "Note=0-0.txt" "${kept[0]}" || fail "no note name in: $(cat "${kept[0]}")"
[ "$(sed '1,/^$/d' "${kept[0]}")" = "first words typed later" ] || fail "kept text: $(cat "${kept[0]}")"
[ -s "$work/config/Brumex/KelpMark.ini" ] || fail "the settings were not saved"
echo "ok: ${kept[0]#$work/}"
