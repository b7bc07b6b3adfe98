#!/usr/bin/env bash
# Your own budget with the real program under Xvfb and real input, on Monday 14 December 2026:
# Ctrl+B, "45", Return writes [Budget] with the day into minvaro.ini; a day of 42 points is then
# not red, and the day before keeps 40 and is red at 42; the overview and the weight window (five
# weighings over six days: a pace "nog onzeker") are shot as they stand; then a hand-written log of
# 28 days at 50 points with weighings falling 0,5 kg a week suggests 50 points a day, which
# "Als dagbudget nemen" (Alt+A) sets from the shown day. Screenshots go to artifacts/budget-*.png.
# Usage: budget.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program_with '[Eten]\r\n"Maaltijd" 42\r\n'
start_xvfb || exit 1
mkdir -p "$artifacts"

# Opens the window titled $2 with the key $1 from the main window; prints its id.
open_window() {
  xdotool windowfocus --sync "$wid"
  keys key "$1"
  wait_for_window 10 "$2"
}
# Takes a screenshot of the window $1 into artifacts/budget-$2.png and closes it with Escape.
shoot_and_close() {
  sleep 0.5
  /usr/bin/import -window "$1" "$artifacts/budget-$2.png" 2>/dev/null && pass "screenshot in $artifacts/budget-$2.png"
  xdotool windowfocus --sync "$1" 2>/dev/null
  keys key Escape
  sleep 0.3
  xdotool windowfocus --sync "$wid"
}

# The day before logged at 42; five weighings over the six days up to today.
printf '[12/13/2026]\r\nTotaal=42.00\r\n\t"Taart"\t42.00\r\n' >"$work/minvaro.log"
printf 'date,weight_kg\n2026-12-09,92.4\n2026-12-10,92.0\n2026-12-12,91.5\n2026-12-13,91.2\n2026-12-14,90.8\n' \
  >"$work/minvaro-gewicht.csv"
start_at '2026-12-14 10:00:00'
if window=$(open_window ctrl+b Budget); then
  pass "Ctrl+B opens the budget window"
  # The field has the focus, its 40 selected: typing replaces it.
  keys type --delay 40 "45"
  keys key Return
  expect_file "45, Return keeps the budget from the shown day" minvaro.ini '[Budget]\n2026-12-14=45.00\n'
  shoot_and_close "$window" window
else
  fail "Ctrl+B opens the budget window"
fi
click category 0
click food 0
click add
check "a day of 42 points is not red under a budget of 45" [ "$(red_in_total)" -eq 0 ]
# The total's tip, as a user resting the mouse on it sees it.
# shellcheck disable=SC2046 # at prints x and y
xdotool mousemove --window "$wid" $(at total)
sleep 2
/usr/bin/import -window root "$artifacts/budget-main-window.png" 2>/dev/null &&
  pass "screenshot in $artifacts/budget-main-window.png"
click back
check "the day before keeps 40: its 42 points are red" [ "$(red_in_total)" -gt 20 ]
cp "$work/shot.png" "$artifacts/budget-day-before.png"
if window=$(open_window ctrl+o Overzicht); then
  shoot_and_close "$window" overview
else
  fail "Ctrl+O opens the overview"
fi
if window=$(open_window ctrl+g Gewicht); then
  shoot_and_close "$window" weight
else
  fail "Ctrl+G opens the weight window"
fi
keys key Escape
wait_for_end 10 "$pid"
check "Escape ends the program" [ $? -eq 0 ]
pid=""

# Four weeks at 50 points a day up to yesterday, weighed weekly down 0,5 kg a week: a use of 72
# points a day, and for 0,5 kg a week 50.
rm -f "$work/minvaro.ini"
for back in $(seq 28 -1 1); do
  printf '[%s]\r\nTotaal=50.00\r\n\t"Dagmenu"\t50.00\r\n' "$(date -d "2026-12-14 12:00 $back days ago" +%m/%d/%Y)"
done >"$work/minvaro.log"
printf 'date,weight_kg\n2026-11-23,92.0\n2026-11-30,91.5\n2026-12-07,91.0\n2026-12-14,90.5\n' >"$work/minvaro-gewicht.csv"
start_at '2026-12-14 10:00:00'
if window=$(open_window ctrl+b Budget); then
  sleep 0.5
  /usr/bin/import -window "$window" "$artifacts/budget-suggestion.png" 2>/dev/null &&
    pass "screenshot in $artifacts/budget-suggestion.png"
  check "nothing is set before the press" [ ! -e "$work/minvaro.ini" ]
  keys key alt+a
  expect_file "Als dagbudget nemen sets 50 from the shown day" minvaro.ini '[Budget]\n2026-12-14=50.00\n'
  shoot_and_close "$window" taken
else
  fail "Ctrl+B opens the budget window"
fi
keys key Escape
wait_for_end 10 "$pid"
pid=""
finish
