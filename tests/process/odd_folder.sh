#!/usr/bin/env bash
# The real program started on a notebook that came from a stranger: a FIFO
# at the first note's name and at the settings file's, a note linked to
# /dev/zero, and a journal that is a dangling link out of the folder. It
# must open (showing why the note cannot be read), end on SIGTERM, and
# write nothing outside the notebook.
# Usage: odd_folder.sh <kelpmark binary> <typist library>
set -euo pipefail
program=$1 typist=$2
. "$(dirname "$0")/common.sh"

notebook=$work/a/b/notebook
mkdir -p "$notebook" "$work/outside" "$work/config/Brumex"
printf 'note1\r\nnote2\r\nnote3\r\n' > "$notebook/tab0.tbs"
mkfifo "$notebook/0-0.txt"
ln -s /dev/zero "$notebook/0-1.txt"
printf 'readable' > "$notebook/0-2.txt"
ln -s ../../../outside/.bash_aliases "$notebook/.kelpmark-journal"
mkfifo "$work/config/Brumex/KelpMark.ini"

export KELPMARK_TYPIST_WAIT_FOR='*not a regular file' KELPMARK_TYPIST_TEXT='x' KELPMARK_TYPIST_DONE=$work/shown \
  KELPMARK_TYPIST_BOXES=$work/boxes
(cd "$notebook" && LD_PRELOAD=$typist exec "$program" > "$work/out" 2>&1) &
pid=$!

wait_for_file "$work/shown" || fail "the window never showed the note's notice: $(cat "$work/out")"
grep -q "0-0.txt" "$work/shown" || fail "the notice does not name the note: $(cat "$work/shown")"
grep -q "symbolic link" "$work/boxes" || fail "the journal link was not reported: $(cat "$work/boxes" 2> /dev/null)"

terminate_and_expect_clean_end

[ -p "$notebook/0-0.txt" ] || fail "the FIFO note was replaced"
[ -L "$notebook/0-1.txt" ] || fail "the linked note was replaced"
[ -z "$(ls -A "$work/outside")" ] || fail "written outside the notebook: $(ls -A "$work/outside")"
[ "$(cat "$notebook/0-2.txt")" = readable ] || fail "a note changed"
echo ok
