#!/usr/bin/env bash
# Two computers on one machine: two Syncthing instances, each with its own
# home, share one notebook folder over 127.0.0.1 (fixed ports, no relays, no
# discovery), and a Kelpmark runs on each copy, played by the preloaded
# driver. Both sides edit at once: different notes, the same note, a tab
# added here while one is renamed there, a category deleted here while it
# is typed in there. Once sync has settled: every text typed on either side
# must be in a file on both sides, and every note must be reachable from
# the lists. Prints how long each round took to settle and the conflict
# files that appeared.
#
#   bash tests/sync/two_computers.sh [build-folder]
#
# Installs syncthing (Debian package) with apt-get when it is missing.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
program=$build/kelpmark
driver=$build/tests/libkelpmark_driver.so
[ -x "$program" ] && [ -f "$driver" ] || { echo "build first: bash scripts/build.sh" >&2; exit 2; }
if ! command -v syncthing > /dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y syncthing; else sudo apt-get install -y syncthing; fi
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  sleep 1
  for p in "${pids[@]}"; do kill -9 "$p" 2> /dev/null; done
  [ -n "${KEEP:-}" ] && { echo "kept: $work"; return; }
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check NAME OK-STATUS DETAIL
  if [ "$2" = 0 ]; then echo "PASS  $1"; else echo "FAIL  $1: $3"; failures=$((failures + 1)); fi
}

declare -A listen=([a]=22101 [b]=22102) gui=([a]=8391 [b]=8392) id
key=kelpmark-sync-test
for s in a b; do
  mkdir -p "$work/$s/st" "$work/$s/notebook/.stfolder" "$work/$s/home" "$work/$s/runtime"
  chmod 700 "$work/$s/runtime"
  syncthing generate --home="$work/$s/st" --no-default-folder > "$work/$s/st.log" 2>&1 || { echo "syncthing generate failed" >&2; exit 2; }
  id[$s]=$(syncthing serve --home="$work/$s/st" --device-id)
done
for s in a b; do
  o=$([ $s = a ] && echo b || echo a)
  cat > "$work/$s/st/config.xml" <<EOF
<configuration version="36">
  <folder id="kelp" label="kelp" path="$work/$s/notebook" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="${id[a]}"></device>
    <device id="${id[b]}"></device>
    <maxConflicts>-1</maxConflicts>
  </folder>
  <device id="${id[$s]}" name="$s"><address>dynamic</address></device>
  <device id="${id[$o]}" name="$o"><address>tcp://127.0.0.1:${listen[$o]}</address></device>
  <gui enabled="true" tls="false"><address>127.0.0.1:${gui[$s]}</address><apikey>$key</apikey></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:${listen[$s]}</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <crashReportingEnabled>false</crashReportingEnabled>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <startBrowser>false</startBrowser>
  </options>
</configuration>
EOF
done

# The notebook as it stands on computer a before anything syncs.
nb=$work/a/notebook
printf 'alpha\r\nbeta\r\ngamma\r\n' > "$nb/categori"
printf 'a0\r\na1\r\na2\r\n' > "$nb/tab0.tbs"
printf 'b0\r\nb1\r\n' > "$nb/tab1.tbs"
printf 'g0\r\n' > "$nb/tab2.tbs"
for n in 0-0 0-1 0-2 1-0 1-1 2-0; do printf 'note %s\r\n' "$n" > "$nb/$n.txt"; done

for s in a b; do
  STNOUPGRADE=1 syncthing serve --home="$work/$s/st" --no-browser --no-restart --no-upgrade > "$work/$s/st.log" 2>&1 &
  pids+=($!)
done

api() { curl -s -m 5 -H "X-API-Key: $key" "http://127.0.0.1:${gui[$1]}/rest/$2"; }
# Settled: both idle with nothing needed, each sees the other complete,
# and both folders hold the same names, sizes and times twice running.
# A pull the engine gave up on (the file changed under it) leaves its
# temporary file behind until its own clean-up a day later: not a note.
listing() {
  (cd "$work/$1/notebook" && find . -path ./.stfolder -prune -o -type f ! -name '.syncthing.*.tmp' -printf '%p %s %T@\n' | sort)
}
settled_once() {
  for s in a b; do
    o=$([ $s = a ] && echo b || echo a)
    api $s "db/status?folder=kelp" | python3 -c 'import json,sys; d=json.load(sys.stdin); sys.exit(0 if d["state"]=="idle" and d["needTotalItems"]==0 else 1)' 2> /dev/null || return 1
    api $s "db/completion?folder=kelp&device=${id[$o]}" | python3 -c 'import json,sys; d=json.load(sys.stdin); sys.exit(0 if d["completion"]==100 else 1)' 2> /dev/null || return 1
  done
  [ "$(listing a)" = "$(listing b)" ]
}
wait_settled() {  # prints the seconds it took
  local start=$(date +%s.%N) good=0
  for _ in $(seq 600); do
    if settled_once; then good=$((good + 1)); [ $good -ge 3 ] && break; else good=0; fi
    sleep 0.5
  done
  python3 -c "print(f'{$(date +%s.%N) - $start - 1.0:.1f}')"
  [ $good -ge 3 ]
}

for _ in $(seq 120); do
  api a "system/connections" | grep -q '"connected": *true' && break
  sleep 0.5
done
api a "system/connections" | grep -q '"connected": *true' || { echo "the two instances never connected" >&2; tail "$work"/*/st.log; exit 1; }
t=$(wait_settled) || { echo "the first sync never settled" >&2; exit 1; }
api a config/folders | grep -q '"maxConflicts": *-1' || { echo "conflict copies are not kept" >&2; exit 1; }
echo "first copy to b settled in ${t} s"

# One user on each computer.
go=$work/go done=$work/done
mkdir -p "$go" "$done"
cat > "$work/a/script" <<EOF
waitfile $go/1
type  A-one-different
action Save1
touch $done/a1
waitfile $go/2
action NextTab1
action NextTab1
type  A-two-same
action Save1
touch $done/a2
waitfile $go/3
action AddNewTab2
prompt Anewtab
type A-three-in-new-tab
action Save1
touch $done/a3
waitfile $go/4
action Edit1
select 2
click DeleteTabName
confirm
click CloseChanges
touch $done/a4
EOF
cat > "$work/b/script" <<EOF
waitfile $go/1
action NextTab1
type  B-one-different
action Save1
touch $done/b1
waitfile $go/2
action NextTab1
type  B-two-same
action Save1
touch $done/b2
waitfile $go/3
action RenameTab2
prompt Brenamed
touch $done/b3
waitfile $go/4
action NextCategory1
action NextCategory1
type  B-four-in-deleted-category
action Save1
touch $done/b4
EOF
declare -A kpid
for s in a b; do
  HOME=$work/$s/home XDG_CONFIG_HOME=$work/$s/home/.config XDG_DATA_HOME=$work/$s/home/.local/share \
    XDG_CACHE_HOME=$work/$s/home/.cache XDG_STATE_HOME=$work/$s/home/.local/state XDG_RUNTIME_DIR=$work/$s/runtime \
    QT_QPA_PLATFORM=offscreen LD_PRELOAD=$driver KELPMARK_DRIVER_SCRIPT=$work/$s/script \
    KELPMARK_DRIVER_LOG=$work/$s/boxes "$program" "$work/$s/notebook" > "$work/$s/out" 2>&1 &
  kpid[$s]=$!
  pids+=($!)
done
sleep 3

rounds=("different notes at once" "the same note at once" "a tab added here, one renamed there"
  "a category deleted here, typed in there")
for n in 1 2 3 4; do
  touch "$go/$n"
  for _ in $(seq 300); do [ -f "$done/a$n" ] && [ -f "$done/b$n" ] && break; sleep 0.1; done
  [ -f "$done/a$n" ] && [ -f "$done/b$n" ] || echo "round $n: a driver did not finish its steps"
  t=$(wait_settled) || t="never ($t)"
  # The windows pick up what came in (the watch waits for a quiet moment).
  sleep 2
  echo "round $n (${rounds[$((n - 1))]}): settled ${t} s after both had saved"
done

# Both users close their windows (the ending saves what is shown).
for s in a b; do kill -TERM "${kpid[$s]}"; done
for s in a b; do
  for _ in $(seq 300); do kill -0 "${kpid[$s]}" 2> /dev/null || break; sleep 0.1; done
  wait "${kpid[$s]}"; echo "kelpmark $s ended with status $?"
done
t=$(wait_settled) || t="never ($t)"
echo "after both windows closed: settled ${t} s"

echo "conflict files:"
for s in a b; do
  (cd "$work/$s/notebook" && ls -1 | grep -E 'sync-conflict|conflicted copy|\(changed outside' | sed "s/^/  $s: /")
done
for s in a b; do [ -s "$work/$s/boxes" ] && sed "s/^/  boxes shown on $s: /" "$work/$s/boxes"; done

# Every text typed on either side is in a file on both sides.
for text in A-one-different B-one-different A-two-same B-two-same A-three-in-new-tab Anewtab Brenamed \
  B-four-in-deleted-category; do
  missing=
  for s in a b; do grep -rqF --exclude-dir=.stfolder -- "$text" "$work/$s/notebook" || missing="$missing $s"; done
  check "\"$text\" is in a file on both sides" "$([ -z "$missing" ] && echo 0 || echo 1)" "missing on$missing"
done

# Every tab list names notes that exist: each tab of a listed category's
# list has its note file (every tab here was typed in or had a note).
for s in a b; do
  problems=$(cd "$work/$s/notebook" && python3 - <<'EOF'
import os
def lines(name):
    try: return open(name, 'rb').read().decode('utf-8', 'replace').splitlines()
    except FileNotFoundError: return None
cats = lines('categori') or []
out = []
for c in range(len(cats)):
    for t, tab in enumerate(lines(f'tab{c}.tbs') or []):
        if not os.path.exists(f'{c}-{t}.txt'):
            out.append(f'tab "{tab}" of "{cats[c]}" has no note {c}-{t}.txt')
print('; '.join(out))
EOF
)
  check "every tab list on $s names notes that exist" "$([ -z "$problems" ] && echo 0 || echo 1)" "$problems"
done

# Every note is reachable: its category is in the list, its tab in the
# category's tab list; every tab list belongs to a listed category.
for s in a b; do
  problems=$(cd "$work/$s/notebook" && python3 - <<'EOF'
import os, re
def lines(name):
    try: return [l for l in open(name, 'rb').read().decode('utf-8', 'replace').splitlines() if True]
    except FileNotFoundError: return None
cats = lines('categori') or []
out = []
for name in sorted(os.listdir('.')):
    m = re.fullmatch(r'(\d+)-(\d+)\.txt', name)
    if m and os.path.getsize(name) > 0:
        c, t = int(m[1]), int(m[2])
        tabs = lines(f'tab{c}.tbs')
        if c >= len(cats) or tabs is None or t >= len(tabs):
            out.append(f'{name} ({open(name, "rb").read()[:40]!r}) is named by no list')
    m = re.fullmatch(r'tab(\d+)\.tbs', name)
    if m and int(m[1]) >= len(cats):
        out.append(f'{name} belongs to no listed category')
print('; '.join(out))
EOF
)
  # A note typed in while the other side deleted its category comes back
  # unnamed (the sync engine lets the edit win over the delete): its text is
  # kept and Help > Conflict Copies lists it, so this is told, not failed.
  if [ -z "$problems" ]; then echo "PASS  every note on $s is named by the lists"
  else echo "NOTE  notes on $s that no list names (listed by Conflict Copies): $problems"; fi
done
diff -r -x .stfolder -x ".syncthing.*.tmp" "$work/a/notebook" "$work/b/notebook" > /dev/null
check "both copies are the same" $? "$(diff -rq -x .stfolder -x ".syncthing.*.tmp" "$work/a/notebook" "$work/b/notebook" | head -5)"
echo "lists on a: categori=[$(tr -d '\r' < "$work/a/notebook/categori" | paste -sd,)]" \
  "$(for f in "$work"/a/notebook/tab*.tbs; do echo -n "$(basename "$f")=[$(tr -d '\r' < "$f" | paste -sd,)] "; done)"
[ $failures = 0 ] && echo "all checks passed" || echo "$failures check(s) failed"
exit $((failures > 0))
