#!/usr/bin/env bash
# Every benchmark, each printed next to its floor: catalogue load against plainly reading the
# file, one search press, the day log (save against a plain copy, finding a day, the average),
# and start-up to the window shown (and memory) against a minimal Qt dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
if [ ! -f build/bench/CMakeCache.txt ]; then
  cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMINVARO_BENCH=ON -DMINVARO_TESTS=OFF >/dev/null
fi
cmake --build build/bench -j"$(nproc)" --target bench_catalogue bench_search bench_daylog bench_minimal_dialog minvaro
export QT_QPA_PLATFORM=offscreen
for b in bench_catalogue bench_search bench_daylog; do
  echo "== $b"
  "build/bench/bench/$b" --benchmark_counters_tabular=true
done
echo "== start-up"
unset QT_QPA_PLATFORM
bench/startup.sh build/bench/app/minvaro build/bench/bench/bench_minimal_dialog
