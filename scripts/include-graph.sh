#!/usr/bin/env bash
# Prints which of the program's own folders need which (a line "FOLDER -> FOLDER..." each, from
# the #include "..." lines of their .h and .cpp files and the libraries their CMakeLists.txt
# link) and fails when they need each other in a circle, naming the folders in it: a header
# included one way and a library linked the other way is a circle too. The tests, benchmarks
# and fuzz targets are not the program and are left out. Usage: scripts/include-graph.sh
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(toolkit/core diet toolkit res catalogue daylog controls planner app)
# The folder a path belongs to: its longest listed prefix.
folder_of() {
  local path=$1 best="" f
  for f in "${folders[@]}"; do
    case "$path" in "$f"/*) if [ ${#f} -gt ${#best} ]; then best=$f; fi ;; esac
  done
  echo "$best"
}

edges=$(
  {
  for f in "${folders[@]}"; do
    find "$f" -name '*.h' -o -name '*.cpp'
  done | sort -u | while read -r file; do
    from=$(folder_of "$file")
    dir=$(dirname "$file")
    grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" | sed -E 's/.*"([^"]+)"/\1/' |
      while read -r header; do
        # Relative to the file first, as the compiler looks, then from the top of the tree.
        if [ -f "$dir/$header" ]; then
          target=$(realpath -m --relative-to=. "$dir/$header")
        else
          target=$header
        fi
        to=$(folder_of "$target")
        if [ -n "$to" ] && [ "$to" != "$from" ]; then echo "$from $to"; fi
      done
  done
  # A library's links: minvaro_core is toolkit/core's, minvaro_<folder> the folder's. A folder
  # of headers alone (diet/) is no library and links nothing.
  for f in "${folders[@]}"; do
    [ -f "$f/CMakeLists.txt" ] || continue
    perl -0777 -ne 'while (/target_link_libraries\(\s*minvaro_(\w+)([^)]*)\)/g) {
        my ($from, $links) = ($1, $2);
        print "$from $_\n" for grep { $_ ne "options" } $links =~ /\bminvaro_(\w+)/g;
      }' "$f/CMakeLists.txt"
  done | sed -E 's#(^| )core( |$)#\1toolkit/core\2#g' | while read -r from to; do
    if [ "$from" != "$to" ]; then echo "$from $to"; fi
  done
  } | sort -u
)

for f in "${folders[@]}"; do
  printf '%s ->' "$f"
  awk -v f="$f" '$1 == f { printf " %s", $2 }' <<<"$edges"
  echo
done

# tsort names the folders of a circle on standard error and fails.
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "include-graph: these folders need each other in a circle:"
  sed -n 's/^tsort: //p' <<<"$loops" | grep -v 'input contains a loop'
  exit 1
fi
echo "include-graph: no circle"
