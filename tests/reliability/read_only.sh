#!/usr/bin/env bash
# A log the system will not let anyone change (chattr +i, which holds even for root), and a
# folder likewise: the log still loads; a save says it cannot save, once, and leaves the log and
# the folder as they were. Then the real program on such a log: it starts, and Escape shows the
# message box and ends the program without a trace on disk.
# Usage: read_only.sh DRILL PROGRAM
set -uo pipefail
drill=$1
program=$2
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

work=$(mktemp -d)
at_exit "rm -rf '$work'"
folder="$work/folder"
mkdir "$folder"
log="$folder/minvaro.log"
"$drill" make-log "$work/old" 3000
cp "$work/old" "$log"
locked=()
lock() { chattr +i "$1" 2>/dev/null && locked+=("$1"); }
unlock() { chattr -i "$1" 2>/dev/null; }
at_exit 'for f in "${locked[@]}"; do unlock "$f"; done'
if ! lock "$log"; then
  echo "skipped: chattr +i is not available here (needs root and a file system that has it)"
  exit 77
fi
unlock "$log"

not_saved="box: De log file kan niet worden opgeslagen!"
for target in log folder; do
  cp "$work/old" "$log"
  if [ "$target" = log ]; then lock "$log"; else lock "$folder"; fi
  "$drill" load "$log" 05/12/2002 >"$work/out" 2>"$work/err"
  check "read-only $target: the day loads" [ "$(cat "$work/out")" = "$(printf 'Appel, 1 middelgroot (150 g)\t3.12')" ]
  "$drill" save "$log" 05/12/2002 "Peer, 1 stuk" 0.5 2>"$work/err"
  check "read-only $target: the save fails" [ $? -eq 1 ]
  check "read-only $target: the message is shown once" [ "$(cat "$work/err")" = "$not_saved" ]
  check "read-only $target: the log is intact" same_bytes "$work/old" "$log"
  check "read-only $target: nothing new in the folder" [ "$(ls -A "$folder")" = minvaro.log ]
  if [ "$target" = log ]; then unlock "$log"; else unlock "$folder"; fi
done

# The real program: the log beside it is locked, the folder is not (the program is copied there).
cp "$work/old" "$log"
cp "$program" "$folder/minvaro"
lock "$log"
check_refused_exit "$folder" 2002-05-12 "it cannot save"
check "the read-only log is intact" same_bytes "$work/old" "$log"
check "no temporary file beside it" no_temp_files "$folder"
unlock "$log"
finish
