#!/usr/bin/env bash
# Start-up and exit under Xvfb, next to the floor dialog in one run: time from process start to
# the window shown (lists filled, today's day loaded), resident memory then, the close (with the
# save at exit) and the exit after the window has gone. Minvaro runs on three data sets: the
# shipped food database with an empty log, the largest catalogue with a 20-year log, and the
# same with a day of 10,000 entries as today (bench/make-fixtures.sh).
# Usage: bench/startup.sh MINVARO FLOOR_DIALOG BENCH_STARTUP [RUNS]
set -euo pipefail
minvaro=$1
floor=$2
driver=$3
runs=${4:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
# A session bus without an accessibility bus would add a constant delay to every Qt start.
unset DBUS_SESSION_BUS_ADDRESS
start_xvfb || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $XVFB_PID 2>/dev/null || true' EXIT

"$here/make-fixtures.sh" "$work"
mkdir "$work/shipped"
cp "$here/../data/minvaroDB.txt" "$work/shipped/"
: >"$work/shipped/minvaro.log"
# The program finds its data next to itself.
for set in shipped large bigday; do
  cp "$minvaro" "$work/$set/minvaro"
done
# Each set is what the program finds beside itself, as it reads it: the log's days, and today's
# rows in bigday. A start on other data than the set's would measure nothing of what it names.
exported() { env -u DISPLAY "$work/$1/minvaro" --export-csv - | tail -n +2; }
fixture_failed() { echo "startup.sh: the fixture did not load: $*" >&2; exit 1; }
today=$(date +%Y-%m-%d)
[ -z "$(exported shipped)" ] || fixture_failed "the shipped set's log is not empty"
for set in large bigday; do
  days=$(exported $set | cut -d, -f1 | sort -u | wc -l)
  [ "$days" -eq 7305 ] || fixture_failed "the $set set's log holds $days days, not 7,305"
done
rows=$(exported bigday | grep -c "^$today,")
[ "$rows" -eq 10000 ] || fixture_failed "bigday's today holds $rows rows, not 10,000"
echo "Data: $(du -h "$work/large/minvaroDB.txt" | cut -f1) food database (100 x 1000)," \
  "$(du -h "$work/large/minvaro.log" | cut -f1) log (7,305 days); bigday: today holds 10,000 entries"
"$driver" "$runs" "$floor" shipped="$work/shipped/minvaro" large="$work/large/minvaro" bigday="$work/bigday/minvaro"
