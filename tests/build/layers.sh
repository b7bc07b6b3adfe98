#!/usr/bin/env bash
# The folders' order (cmake/Layers.cmake) and the graph of what they need
# (scripts/include-graph.sh), on scratch trees shaped like ours: an include against the order
# stops the configure with a message naming it, one along it configures; the script prints the
# graph and fails on a circle, also one made by an include one way and a link the other.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ok() { echo "ok $1"; }
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# tree NAME FILE=LINE...: a scratch tree with a file in each folder and the given include lines.
tree() {
  local dir="$work/$1" f
  shift
  mkdir -p "$dir/cmake" "$dir/scripts"
  cp "$root/cmake/Layers.cmake" "$dir/cmake/"
  cp "$root/scripts/include-graph.sh" "$dir/scripts/"
  for f in toolkit/core toolkit/qt res catalogue daylog controls planner app; do
    mkdir -p "$dir/$f"
    : >"$dir/$f/Own.h"
    [ -f "$dir/$f/CMakeLists.txt" ] || : >"$dir/$f/CMakeLists.txt"
  done
  while [ $# -gt 0 ]; do
    printf '%s\n' "${1#*=}" >>"$dir/${1%%=*}"
    shift
  done
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(layers LANGUAGES NONE)\ninclude(cmake/Layers.cmake)\nminvaro_check_layers()\n' \
    >"$dir/CMakeLists.txt"
  echo "$dir"
}

# configure NAME EXPECTED FILE=LINE...: EXPECTED is "" for a configure that succeeds.
configure() {
  local name=$1 expected=$2 dir out status
  shift 2
  dir=$(tree "$name" "$@")
  out=$(cmake -S "$dir" -B "$dir/build" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -eq 0 ]; then ok "$name"; else fail "$name: configure failed: $out"; fi
  elif [ $status -ne 0 ] && grep -qF "$expected" <<<"$(tr -s ' \n' ' ' <<<"$out")"; then
    ok "$name"
  else
    fail "$name: expected the configure to stop with: $expected"
    echo "$out"
  fi
}

configure along_the_order "" 'app/Main.cpp=#include "planner/Own.h"' 'planner/Own.cpp=#include "controls/Own.h"' \
  'toolkit/qt/Glue.cpp=#include "../core/Own.h"' 'controls/Own.cpp=#include "daylog/Own.h"'
configure main_window_includes_the_application 'planner/ may not include "app/Own.h"' \
  'planner/Own.cpp=#include "app/Own.h"'
configure a_format_includes_a_control 'daylog/ may not include "controls/Own.h"' \
  'daylog/Own.cpp=#include "controls/Own.h"'
configure relative_include_against_the_order 'planner/ may not include "../app/Own.h"' \
  'planner/Own.cpp=#include "../app/Own.h"'
configure layer_includes_the_program 'toolkit/ may not include "../../planner/Own.h"' \
  'toolkit/qt/Glue.cpp=#include "../../planner/Own.h"'

# graph NAME EXPECTED_STATUS EXPECTED_LINE FILE=LINE...
graph() {
  local name=$1 expected=$2 line=$3 dir out status
  shift 3
  dir=$(tree "$name" "$@")
  out=$("$dir/scripts/include-graph.sh" 2>&1)
  status=$?
  if [ $status -eq "$expected" ] && grep -qxF -- "$line" <<<"$out"; then
    ok "$name"
  else
    fail "$name: expected status $expected and the line '$line':"
    echo "$out"
  fi
}

graph graph_of_includes_and_links 0 "app -> planner" 'app/Main.cpp=#include "planner/Own.h"' \
  'planner/CMakeLists.txt=target_link_libraries(minvaro_planner PUBLIC minvaro_core)'
graph graph_names_the_layer_s_link 0 "planner -> toolkit/core" \
  'planner/CMakeLists.txt=target_link_libraries(minvaro_planner PUBLIC minvaro_core)'
graph circle_of_includes 1 "include-graph: these folders need each other in a circle:" \
  'app/Main.cpp=#include "planner/Own.h"' 'planner/Own.cpp=#include "app/Own.h"'
graph circle_of_an_include_and_a_link 1 "include-graph: these folders need each other in a circle:" \
  'planner/Own.cpp=#include "app/Own.h"' \
  'app/CMakeLists.txt=target_link_libraries(minvaro_app PUBLIC minvaro_planner
                                          minvaro_toolkit)'

[ $failures -eq 0 ] || exit 1
