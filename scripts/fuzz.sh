#!/usr/bin/env bash
# Long fuzzing runs with libFuzzer (clang, ASan+UBSan).
#   scripts/fuzz.sh TARGET [RUNS]      e.g. scripts/fuzz.sh fuzz_catalogue 10000000
# Targets: fuzz_catalogue, fuzz_logreader, fuzz_roundtrip, fuzz_meals. New inputs go to build/libfuzzer/corpus-TARGET;
# crashes to build/libfuzzer/crash-*. Copy an input worth keeping into fuzz/corpus/<its folder>.
# fuzz/corpus/*/found holds, after a long run, the fewest inputs that reach every edge it reached:
#   cd build/libfuzzer && ./fuzz/TARGET -merge=1 -use_counters=0 NEW_DIR corpus-TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
runs=${2:-10000000}
./scripts/setup.sh test
if [ ! -f build/libfuzzer/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/libfuzzer -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINVARO_FUZZ=ON -DMINVARO_TESTS=OFF >/dev/null
fi
cmake --build build/libfuzzer -j"$(nproc)" --target "$target"
seeds=${target#fuzz_} # fuzz/corpus/catalogue for fuzz_catalogue, and so on
mkdir -p "build/libfuzzer/corpus-$target"
cd build/libfuzzer
"./fuzz/$target" -runs="$runs" -max_len=4096 -print_final_stats=1 "corpus-$target" "../../fuzz/corpus/$seeds"
