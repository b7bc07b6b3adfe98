#!/usr/bin/env bash
# Beyond one day at a time, with the real program under Xvfb and real input: an accent-blind
# search ("muesli" finds "Krokante müsli"), a day over 40 points whose total turns red, a row
# removed by a double-click and brought back with Ctrl+Z, an own food added with Insert, the
# overview of the weeks opened with Ctrl+O, and the food database and the log on disk checked
# byte for byte. Screenshots of the main window over budget
# and of the overview go to artifacts/.
# Usage: beyond.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program
# Three weeks before the day, some over 40 points, some days not logged: the overview's bars.
history() {
  local d total
  for d in $(seq 21 30) $(seq 1 11); do
    [ $((d % 7)) -eq 3 ] && continue
    local month=04
    [ "$d" -le 11 ] && month=05
    total=$(((d * 37) % 31 + 22))
    printf '[%s/%02d/2002]\r\nTotaal=%d.00\r\n\t"Dagmenu"\t%d.00\r\n' "$month" "$d" "$total" "$total"
  done
}
# The same days as the export reads them.
history_days() {
  local d total
  for d in $(seq 21 30) $(seq 1 11); do
    [ $((d % 7)) -eq 3 ] && continue
    local month=04
    [ "$d" -le 11 ] && month=05
    total=$(((d * 37) % 31 + 22))
    printf '2002-%s-%02d,Dagmenu,%d.00\n' "$month" "$d" "$total"
  done
}
history >"$work/minvaro.log"
start_xvfb || exit 1
mkdir -p "$artifacts"

start_at '2002-05-12 10:00:00'

# "muesli" finds the first food whose letters match once the dots are off: Krokante müsli.
muesli=$(food 0 12)
case "$muesli" in Krokante*) ;; *) fail "the shipped food database changed: food 0 12 is $muesli"; finish ;; esac
click search
keys type --delay 40 muesli
keys key Return
for _ in 1 2 3 4 5; do click add; done
check "five of them (45 points) turn the total red" [ "$(red_in_total)" -gt 20 ]
/usr/bin/import -window "$wid" "$artifacts/main-window-over-budget.png" 2>/dev/null &&
  pass "screenshot in $artifacts/main-window-over-budget.png"

# A slip: a double-click removes a row, and the total is no longer over; Ctrl+Z brings it back.
double_click days 0
check "four of them (36 points) are not red" [ "$(red_in_total)" -eq 0 ]
keys key ctrl+z
check "Ctrl+Z brings the row back, and the red" [ "$(red_in_total)" -gt 20 ]
click save
expect_log "the day is saved with all five rows" \
  < <(history_days; day 2002-05-12 "$muesli" "$muesli" "$muesli" "$muesli" "$muesli")

# An own food: Insert in the food list opens "Nieuw voedingsmiddel"; the description, Tab, the
# points with a comma, Return. It goes into the food database right after the first category's
# last food, and shows in the list selected, ready to add.
last_food=$(awk 'NR > 1 && /^\[/ { exit } /"/ { n = NR } END { print n }' "$database")
sed "${last_food}a \"Testvoer, 1 stuk\" 2.50" "$database" >"$work/expected-db"
# The search field still holds "muesli": its matches ("Gevonden") stand first, then, since the
# save, "Vaak gegeten" (the muesli): the file's first category is item 2.
click category 2
click food 0
keys key Insert
if wait_for_window 10 "Nieuw voedingsmiddel" >/dev/null; then
  pass "Insert in the food list opens the own food's window"
  keys type --delay 40 "Testvoer, 1 stuk"
  keys key Tab
  keys type --delay 40 "2,5"
  keys key Return
  sleep 0.5
  check "Return adds the food right after the category's last food" cmp -s "$work/expected-db" "$work/minvaroDB.txt"
  click add
else
  fail "Insert in the food list opens the own food's window"
fi
click save
testvoer=$(printf 'Testvoer, 1 stuk\t2.5')
expect_log "the own food is added to the day" \
  < <(history_days; day 2002-05-12 "$muesli" "$muesli" "$muesli" "$muesli" "$muesli" "$testvoer")

# The overview of the weeks.
keys key ctrl+o
if overview=$(wait_for_window 10 Overzicht); then
  pass "Ctrl+O opens the overview"
  sleep 0.5
  /usr/bin/import -window "$overview" "$artifacts/overview.png" 2>/dev/null && pass "screenshot in $artifacts/overview.png"
  xdotool windowfocus --sync "$overview" 2>/dev/null
  keys key Escape
  sleep 0.5
  check "Escape closes it" [ -z "$(xdotool search --onlyvisible --name '^Overzicht$' 2>/dev/null)" ]
else
  fail "Ctrl+O opens the overview"
fi

xdotool windowfocus --sync "$wid"
keys key Escape
wait_for_end 10 "$pid"
status=$?
pid=""
check "Escape ends the program" [ $status -eq 0 ]
expect_log "the log still holds the day as saved" \
  < <(history_days; day 2002-05-12 "$muesli" "$muesli" "$muesli" "$muesli" "$muesli" "$testvoer")
finish
