#!/usr/bin/env bash
# Two copies of the program saving at the same moment into one log, each 40 days of its own and
# a shared day in between, on a log of about 140 KB so that their saves overlap: every day must
# be in the log once. Once with both naming the log, once with one of them reaching it through a
# link in another folder.
# Usage: two_instances.sh DRILL
set -uo pipefail
drill=$1
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

work=$(mktemp -d)
at_exit "rm -rf '$work'"
mkdir "$work/log" "$work/elders"
log="$work/log/minvaro.log"
ln -s "$log" "$work/elders/minvaro.log"

for through in "$log" "$work/elders/minvaro.log"; do
  [ "$through" = "$log" ] && what="both by its name" || what="one through a link in another folder"
  echo "--- $what"
  rm -f "$work"/log/* "$work"/log/.minvaro.log.*
  "$drill" two 40 "$through" "$log"
  check "two copies saving at once, $what: every day kept" [ $? -eq 0 ]
  check "two copies saving at once, $what: no temporary file" no_temp_files "$work/log"
  check "two copies saving at once, $what: the link is still a link" [ -L "$work/elders/minvaro.log" ]
done
finish
