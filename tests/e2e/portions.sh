#!/usr/bin/env bash
# Portions and the everyday keys, with the real program under Xvfb and real input: Return in the
# food list adds, "+" makes two portions, "Aantal..." (F2) a half, Ctrl+Z takes an add back and
# Ctrl+Y does it again, Delete in the day list removes, and a row logged as "2 x Appel" is read
# back with its amount ("-" makes one); Ctrl+A, Ctrl+C, a day forward and Ctrl+V copy a day, and
# Insert in the day list types a row for that day only. The log on disk is checked byte for byte.
# Usage: portions.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program_with '[Fruit]\n"Appel" 1\n"Banaan" 1.17\n'
: >"$work/minvaro.log"
start_xvfb || exit 1

run() {
  start_at '2002-05-12 10:00:00'
}
run

click category 0
click food 0
keys key Return
click days 0
keys key plus
click save
expect_log '"Appel" added by Return, "+": two portions' < <(day 2002-05-12 "$(printf '2 x Appel\t2')")

click days 0
keys key F2
if amount=$(wait_for_window 10 Aantal); then
  pass "F2 in the day list asks for the amount"
  xdotool windowfocus --sync "$amount" 2>/dev/null
  keys type --delay 40 "0,5"
  keys key Return
  sleep 0.5
  check "Return closes it" [ -z "$(xdotool search --onlyvisible --name '^Aantal$' 2>/dev/null)" ]
else
  fail "F2 in the day list asks for the amount"
fi
xdotool windowfocus --sync "$wid"
click save
expect_log '"Aantal..." "0,5": half a portion' < <(day 2002-05-12 "$(printf '0,5 x Appel\t0.5')")

click food 1
keys key Return
click days 1
keys key ctrl+z
click save
expect_log "Ctrl+Z takes the add back" < <(day 2002-05-12 "$(printf '0,5 x Appel\t0.5')")
keys key ctrl+y
click save
expect_log "Ctrl+Y does it again" \
  < <(day 2002-05-12 "$(printf '0,5 x Appel\t0.5')" "$(printf 'Banaan\t1.17')")
click days 0
keys key Delete
click save
expect_log "Delete in the day list removes the selected row" < <(day 2002-05-12 "$(printf 'Banaan\t1.17')")

# Copy and paste: Ctrl+A, Ctrl+C, a day forward, Ctrl+V puts the same rows on the next day.
click food 0
keys key Return
click days 0
keys key ctrl+a
keys key ctrl+c
click forward
click days 0
keys key ctrl+v
click save
expect_log "Ctrl+A, Ctrl+C, a day forward, Ctrl+V: the same rows on the next day" \
  < <(day 2002-05-12 "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')"
    day 2002-05-13 "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')")

# A quick entry: Insert in the day list, "Alleen op deze dag" already checked; the food database
# stays as it was.
cp "$database" "$work/database.before"
click days 0
keys key Insert
if entry=$(wait_for_window 10 'Nieuw voedingsmiddel'); then
  pass "Insert in the day list opens the own-food window"
  xdotool windowfocus --sync "$entry" 2>/dev/null
  keys type --delay 40 "Taart van de buren"
  keys key Tab
  keys type --delay 40 "300 kcal"
  keys key Return
  sleep 0.5
else
  fail "Insert in the day list opens the own-food window"
fi
xdotool windowfocus --sync "$wid"
click save
expect_log '"Taart van de buren" "300 kcal" only on this day: a row of 12.00' \
  < <(day 2002-05-12 "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')"
    day 2002-05-13 "$(printf 'Banaan\t1.17')" "$(printf 'Appel\t1')" "$(printf 'Taart van de buren\t12')")
check "the food database is unchanged byte for byte" cmp -s "$work/database.before" "$database"

keys key Escape
wait_for_end 10 "$pid"
pid=""

# A row logged with an amount keeps it: "-" takes one of the two portions away.
section 05/12/2002 "$(printf '2 x Appel\t2')" >"$work/minvaro.log"
run
click days 0
keys key minus
keys key Escape
wait_for_end 10 "$pid"
status=$?
pid=""
check "Escape ends the program" [ $status -eq 0 ]
expect_log '"2 x Appel" loaded, "-": one portion, saved on leaving' < <(day 2002-05-12 "$(printf 'Appel\t1')")
finish
