#!/usr/bin/env bash
# minvaro --merge killed with SIGKILL at random moments, 30 times: a log of 20 years and a
# conflict copy with days of its own and rows of its own on other days. After each kill the log
# is byte for byte the old one or the merged one, never torn; the copy is never touched.
# Usage: merge_kill.sh PROGRAM [SEED]
set -uo pipefail
program=$1
seed=${2:-$$}
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

work=$(mktemp -d)
at_exit "rm -rf '$work'"
RANDOM=$seed
echo "seed $seed"

# 7,305 days from 2006-12-14 on, two rows each; the copy has a row of its own on every 50th day,
# some days the same as the log's, and 30 days after the log's last.
awk -v out="$work/old.log" -v copy="$work/copy.log" 'BEGIN {
  split("31 28 31 30 31 30 31 31 30 31 30 31", length_of)
  y = 2006; m = 12; d = 14
  for (n = 0; n < 7305 + 30; n++) {
    header = sprintf("[%02d/%02d/%04d]\r\n", m, d, y)
    rows = sprintf("\t\"Appel\"\t0.50\r\n\t\"Brood, bruin %d\"\t%d.25\r\n", n % 7, n % 5)
    total = sprintf("Totaal=%.2f\r\n", 0.5 + (n % 5) + 0.25)
    if (n < 7305)
      printf "%s%s%s", header, total, rows > out
    if (n % 50 == 0 || n >= 7305)
      printf "%sTotaal=0.00\r\n%s\t\"Kaas %d\"\t1.00\r\n", header, rows, n > copy
    else if (n % 13 == 0)
      printf "%s%s%s", header, total, rows > copy
    if (++d > length_of[m] + (m == 2 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)))) { d = 1; if (++m > 12) { m = 1; y++ } }
  }
}'
data="$work/data"
mkdir "$data"
cp "$work/copy.log" "$work/copy-before"
merge() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --merge "$work/copy.log"; }

# The merged log, and how long a whole merge takes here, to aim the kills inside it.
cp "$work/old.log" "$data/minvaro.log"
start=$(date +%s%N)
merge >/dev/null
check "the merge itself: status 0" [ $? -eq 0 ]
took=$((($(date +%s%N) - start) / 1000000 + 1))
cp "$data/minvaro.log" "$work/merged.log"
check "the merge changed the log" eval '! cmp -s "$work/old.log" "$work/merged.log"'
echo "a merge takes ${took} ms"

old=0 merged=0 torn=0
for i in $(seq 30); do
  cp "$work/old.log" "$data/minvaro.log"
  # env execs the program, so that the kill lands on it and not on a shell around it.
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --merge "$work/copy.log" \
    >/dev/null 2>&1 &
  pid=$!
  delay=$((RANDOM % (took + 5)))
  sleep "$(printf '0.%03d' "$delay")"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if cmp -s "$work/old.log" "$data/minvaro.log"; then
    old=$((old + 1))
  elif cmp -s "$work/merged.log" "$data/minvaro.log"; then
    merged=$((merged + 1))
  else
    torn=$((torn + 1))
    cp "$data/minvaro.log" "$work/torn-$i.log"
    echo "kill $i after ${delay} ms left a log that is neither"
  fi
done
echo "30 kills: $old left the old log, $merged the merged one, $torn neither"
check "30 kills: the log is the old or the merged one each time" [ "$torn" -eq 0 ]
check "the copy is never touched" cmp -s "$work/copy-before" "$work/copy.log"
# What a kill leaves is only a temporary file of the known form, which the next save removes.
check "only temporary files of the known form are left" \
  [ -z "$(ls -A "$data" | grep -v -x -e minvaro.log -e minvaroDB.txt -e '\.minvaro\.log\.minvaro-save-......\.tmp')" ]
finish
