#!/usr/bin/env bash
# Every benchmark, each printed next to its floor: the catalogue load against plainly reading the
# file, one search press, one key of the search as you type, the day log (save against a plain
# copy, finding a day, the average), opening the overview of the weeks on a 20-year log, opening
# the weight window on twenty years of weighings (CPU time to the first paint), merging a conflict
# copy of each kind of data file at its largest (and the lock's longest hold), a day of 10,000
# entries (add, save, change of day), start-up to the window shown (and memory, and the exit)
# against a plain Qt dialog of the same kinds of controls, the Budget window's suggestion on a
# twenty-year log and twenty years of weighings, and the report of a year with every row, from
# the files to the PDF. A benchmark whose data did not load ends the run with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
if [ ! -f build/bench/CMakeCache.txt ]; then
  cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMINVARO_BENCH=ON -DMINVARO_TESTS=OFF >/dev/null
fi
cmake --build build/bench -j"$(nproc)" --target bench_catalogue bench_search bench_live_search bench_daylog bench_overview bench_weight bench_merge bench_budget bench_report bench_daylist \
  bench_floor_dialog bench_startup minvaro
fixtures=$(mktemp -d)
trap 'rm -rf "$fixtures"' EXIT
bench/make-fixtures.sh "$fixtures"
export MINVARO_FIXTURES=$fixtures
export QT_QPA_PLATFORM=offscreen
for b in bench_catalogue bench_search bench_live_search bench_daylog bench_overview bench_weight bench_merge bench_budget bench_report; do
  echo "== $b"
  "build/bench/bench/$b" --benchmark_counters_tabular=true
done
unset QT_QPA_PLATFORM
echo "== day of 10,000 entries (Xvfb)"
bench/daylist.sh build/bench/bench/bench_daylist
echo "== start-up and exit (Xvfb)"
bench/startup.sh build/bench/app/minvaro build/bench/bench/bench_floor_dialog build/bench/bench/bench_startup
