#!/usr/bin/env bash
# The display-free guard (cmake/DisplayFree.cmake) on a scratch project shaped like ours: a
# library that includes or links window code, or shows a message box, stops the configure with a
# message naming it; one that keeps to its folder and toolkit/core/ configures.
set -uo pipefail
guard=$(cd "$(dirname "$0")/../.." && pwd)/cmake/DisplayFree.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# configure <name> <include line> <link in folder> <link from top> <expected message or "">
configure() {
  local name=$1 include=$2 link=$3 late=$4 expected=$5 dir="$work/$1"
  mkdir -p "$dir/daylog"
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(guard LANGUAGES NONE)
include($guard)
add_library(minvaro_options INTERFACE)
add_library(minvaro_core INTERFACE)
add_library(minvaro_toolkit INTERFACE)
add_subdirectory(daylog)
$late
CMAKE
  cat >"$dir/daylog/CMakeLists.txt" <<CMAKE
add_library(minvaro_daylog INTERFACE)
target_link_libraries(minvaro_daylog INTERFACE minvaro_core $link)
minvaro_display_free(minvaro_daylog)
CMAKE
  printf '#include "LogFormat.h"\n#include "toolkit/core/CString.h"\n#include <vector>\n%s\n' "$include" \
    >"$dir/daylog/LogReader.cpp"
  local out status
  out=$(cmake -S "$dir" -B "$dir/build" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL $name: configure failed: $out"
      failures=$((failures + 1))
    else
      echo "ok $name"
    fi
  elif [ $status -eq 0 ] || ! grep -qF "$expected" <<<"$(tr -s ' \n' ' ' <<<"$out")"; then
    echo "FAIL $name: expected the configure to stop with: $expected"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

configure own_folder_and_core '#include "daylog/LogFormat.h"' "" "" ""
configure window_header '#include "toolkit/Wnd.h"' "" "" 'includes "toolkit/Wnd.h"'
configure program_header '#include "planner/DietDlg.h"' "" "" 'includes "planner/DietDlg.h"'
configure qt_header '#include <QWidget>' "" "" 'includes <QWidget>'
configure message_box 'void Tell() { AfxMessageBox("x", MB_OK); }' "" "" 'needs no display, but shows a message box'
configure links_the_layer "" minvaro_toolkit "" 'minvaro_daylog needs no display, but links minvaro_toolkit'
configure linked_later_elsewhere "" "" 'target_link_libraries(minvaro_daylog INTERFACE minvaro_toolkit)' \
  'minvaro_daylog needs no display, but links minvaro_toolkit'

[ $failures -eq 0 ] || exit 1
