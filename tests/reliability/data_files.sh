#!/usr/bin/env bash
# The data folder's other files under kills and a second copy: writes of the weights and of the
# settings killed with SIGKILL at random moments, 40 each, on disk and on a memory file system
# (where no sync slows the write, so more kills land inside it): the file is byte for byte the
# old one or the new one each time, never torn, and a later write removes what a killed one left.
# Then two copies of the program write weighings, settings, own foods, merges, days and rows set
# aside into one folder at once: nothing either wrote is missing.
# Usage: data_files.sh DATA_DRILL [SEED]
set -uo pipefail
drill=$1
seed=${2:-}
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

inside=0
places=("${TMPDIR:-/tmp}")
[ -d /dev/shm ] && [ -w /dev/shm ] && places+=(/dev/shm)
for place in "${places[@]}"; do
  for kind in weights settings; do
    work=$(mktemp -d "$place/minvaro-data-kill.XXXXXX")
    at_exit "rm -rf '$work'"
    echo "--- 40 kills of $kind writes in $place"
    "$drill" kill "$kind" "$work" 40 $seed | tee "$work/report"
    check "40 kills of $kind writes in $place: the file old or new each time" [ "${PIPESTATUS[0]}" -eq 0 ]
    inside=$((inside + $(sed -n 's/^kills inside a write: //p' "$work/report")))
  done
done
# Otherwise every kill fell between writes and the drill proved nothing.
check "$inside kills fell inside a write, before its rename" [ "$inside" -gt 0 ]

work=$(mktemp -d)
at_exit "rm -rf '$work'"
echo "--- two copies writing every kind of file at once"
"$drill" two "$work/gedeeld" 25
check "two copies writing weighings, settings, own foods, merges, days and rows set aside at once: nothing lost" [ $? -eq 0 ]
finish
