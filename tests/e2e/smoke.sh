#!/usr/bin/env bash
# The real program under Xvfb: it shows its window, and Escape ends it.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/../support/checks.sh"

work=$(mktemp -d)
cp "$program" "$work/minvaro"
start_xvfb || exit 1
trap 'rm -rf "$work"; kill $XVFB_PID 2>/dev/null || true' EXIT

# Alone in its folder, the program keeps its data in the user's data folder: a private one.
XDG_DATA_HOME="$work/data" "$work/minvaro" >"$work/out.log" 2>&1 &
pid=$!
if ! wid=$(wait_for_window 20); then
  echo "the window did not show"; cat "$work/out.log"; kill $pid 2>/dev/null; exit 1
fi
xdotool windowfocus --sync "$wid"
# Real input through the X server to the focused window, as a keyboard gives it.
xdotool key Escape
if ! wait_for_end 10 "$pid"; then
  echo "Escape did not end the program, or it failed"; exit 1
fi
echo "1 passed, 0 failed"
