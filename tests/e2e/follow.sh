#!/usr/bin/env bash
# Following the data files, with the real program under Xvfb: another process (as a sync tool
# does) replaces the day log by a rename with one row more on the shown day, then the food
# database with one food more. The window shows both without a question: a food added and saved
# afterwards lands beside the other process's row, and the new food can be picked from its list.
# The log on disk is checked byte for byte.
# Usage: follow.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program_with '[Fruit]\n"Appel" 1\n"Banaan" 1.17\n'
section 05/12/2002 "$(printf 'Appel\t1')" >"$work/minvaro.log"
start_xvfb || exit 1

# Written beside the file under a temporary name, then renamed over it.
replace() {
  local file=$1 temp
  temp="$(dirname "$file")/.sync-tool.$(basename "$file").tmp"
  cat >"$temp" && mv -f "$temp" "$file"
}

start_at '2002-05-12 10:00:00'

section 05/12/2002 "$(printf 'Appel\t1')" "$(printf 'Banaan\t1.17')" | replace "$work/minvaro.log"
sleep 2
# Fruit: "Vaak gegeten" stands first, as the log holds a food of the database.
click category 1
click food 0
keys key Return
click save
expect_log "the row added elsewhere is shown: Opslaan keeps it, asking nothing" \
  < <(day 2002-05-12 "$(printf 'Appel\t1')" "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')")

printf '[Fruit]\n"Appel" 1\n"Banaan" 1.17\n"Kiwi" 0.5\n' | replace "$database"
sleep 2
click category 1
click food 2
keys key Return
click save
expect_log "the food added elsewhere is in its list" \
  < <(day 2002-05-12 "$(printf 'Appel\t1')" "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')" \
    "$(printf 'Kiwi\t0.5')")

keys key Escape
wait_for_end 10 "$pid"
status=$?
pid=""
check "Escape ends the program" [ $status -eq 0 ]
finish
