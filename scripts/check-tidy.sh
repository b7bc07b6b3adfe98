#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the project's own sources (the program, its tests,
# benchmarks and fuzz targets, and our headers through them) and fails on any finding.
#   scripts/check-tidy.sh [BUILD_DIR]
# BUILD_DIR gives the compile_commands.json; a missing one is configured (not built), with the
# tests and benchmarks, so that every source has its command. Default: build/tidy.
# Takes about ten minutes on two cores (Qt's headers, parsed for every file).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/tidy}

command -v clang-tidy >/dev/null || { echo "clang-tidy is missing (scripts/setup.sh test installs it)" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
  # Without precompiled headers, so that each file is read with its own includes only.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINVARO_TESTS=ON -DMINVARO_BENCH=ON -DMINVARO_PCH=OFF >/dev/null
fi

# Our own translation units, each once; nothing generated in a build tree.
mapfile -t units < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith("..") or rel.split(os.sep)[0] == "build" or path in seen:
        continue
    seen.add(path)
    print(path)
PY
)
[ ${#units[@]} -gt 0 ] || { echo "check-tidy: no sources of ours in $build/compile_commands.json" >&2; exit 2; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# Findings in our headers count too; the system's (Qt, gtest) come in with -isystem and are not
# reported.
printf '%s\0' "${units[@]}" |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy --quiet -p "$build" --header-filter="^$root/" --warnings-as-errors='*' \
    >"$log" 2>&1 || status=$?

# A header's finding comes once from every file that includes it, under differing paths: show it
# once, relative to the project.
python3 - "$log" "$root" <<'PY'
import os, re, sys
root = sys.argv[2]
finding = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*?)(?:,-warnings-as-errors)?\]$")
other = re.compile(r"^Error while processing|^error:|Found compiler error")
seen = []
for line in open(sys.argv[1], errors="replace"):
    line = line.rstrip("\n")
    m = finding.match(line)
    if m:
        path = os.path.relpath(os.path.normpath(m[1]), root)
        text = f"{path}:{m[2]}:{m[3]}: {m[5]}]"
    elif other.search(line):
        text = line
    else:
        continue
    if text not in seen:
        seen.append(text)
if seen:
    print("\n".join(sorted(seen)))
PY
if [ "$status" -ne 0 ]; then
  echo "check-tidy: findings above; fix them, or turn the check off in .clang-tidy (or NOLINT the line) saying why" >&2
  exit 1
fi
echo "check-tidy: ${#units[@]} files, no findings"
