#!/usr/bin/env bash
# Saves killed with SIGKILL at random moments, 100 on disk and 100 on a memory file system
# (where no sync slows the save down, so more kills land while the new log is being written):
# after each kill the log is the old one or the new one, byte for byte. Then the program starts
# on the log that is left: it must show the day's rows, which Escape saves back unchanged.
# Usage: kill.sh DRILL PROGRAM [SEED]
set -uo pipefail
drill=$1
program=$2
seed=${3:-}
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

places=("${TMPDIR:-/tmp}")
[ -d /dev/shm ] && [ -w /dev/shm ] && places+=(/dev/shm)
for place in "${places[@]}"; do
  work=$(mktemp -d "$place/minvaro-kill.XXXXXX")
  at_exit "rm -rf '$work'"
  echo "--- 100 kills in $place"
  "$drill" kill "$work" 100 $seed
  status=$?
  # The drill printed its own count; fold it into this script's.
  check "100 kills in $place: the log old or new each time" [ "$status" -eq 0 ]

  # The next start: the program loads the day the last saves left with rows.
  log_dir="$work/log"
  rm -f "$log_dir"/.minvaro.log.*  # what the last kill left; checked above
  cp "$log_dir/minvaro.log" "$work/before"
  cp "$program" "$log_dir/minvaro"
  if [ ! -s "$work/restart-day" ]; then
    fail "no save with rows went through in $place"
    continue
  fi
  day=$(cat "$work/restart-day")
  if ! start_program "$log_dir" "$day"; then
    fail "the program did not start on the log left in $place"
    continue
  fi
  # Opslaan writes the day as shown, so an unchanged log shows that every row was on screen.
  click save
  xdotool key Escape
  check "the program starts on the log left in $place and ends on Escape" wait_for_exit 20
  check "it showed $day's rows: saving them back changed nothing" same_bytes "$work/before" "$log_dir/minvaro.log"
  check "no temporary file after that save" no_temp_files "$log_dir"
done
finish
