#!/usr/bin/env bash
# Meals with the real program under Xvfb and real input: the day's rows "Appel" and "2 x Bruin
# brood, 1 snee", Ctrl+A, Ctrl+M, a name, Return: the food database ends with the meal in
# "Maaltijden" and the recipe file holds both rows, byte for byte; the next day the meal is found
# as typed and logged as one row of 4.00, and Shift+Enter adds its two rows instead; with 2
# portions (Ctrl+E) the food is 2.00 while the day logged keeps its 4.00; a meal inside another
# adds up, and a meal that would hold itself is refused. A screenshot of the window Maaltijd goes
# to artifacts/meal.png.
# Usage: meals.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program_with '[Fruit]\n"Appel" 1\n[Brood]\n"Bruin brood, 1 snee" 1.5\n'
recipes="$work/minvaro-maaltijden.txt"
cp "$database" "$work/database.start"
section 05/12/2002 "$(printf 'Appel\t1')" "$(printf '2 x Bruin brood, 1 snee\t3')" >"$work/minvaro.log"
start_xvfb || exit 1

start_at '2002-05-12 10:00:00'

# The window Maaltijd, which must open within 10 s; its id in $meal, with the focus.
open_meal() {
  if meal=$(wait_for_window 10 Maaltijd); then
    pass "$1 opens the window Maaltijd"
    xdotool windowfocus --sync "$meal" 2>/dev/null
    sleep 0.2
    return 0
  fi
  fail "$1 opens the window Maaltijd"
  return 1
}
closed() { [ -z "$(xdotool search --onlyvisible --name '^Maaltijd$' 2>/dev/null)" ]; }
windows() { xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null | wc -l; }
# Waits up to 5 s for COUNT windows named Minvaro (the main window and a box over it).
shown_windows() {
  for _ in $(seq 100); do
    [ "$(windows)" -eq "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
# The food database's lines after those it started with.
added_foods() { tail -n +"$(($(wc -l <"$work/database.start") + 1))" "$database"; }

# --- the day's rows as a meal ---------------------------------------------------------------------
click days 0
keys key ctrl+a
keys key ctrl+m
if open_meal "Ctrl+M in the day list"; then
  keys type --delay 30 "Ontbijt van mij"
  sleep 0.3
  mkdir -p "$artifacts"
  /usr/bin/import -window "$meal" "$artifacts/meal.png" 2>/dev/null && pass "screenshot in $artifacts/meal.png"
  keys key Return
  sleep 0.5
  check "Return saves it and closes the window" closed
fi
check "minvaroDB.txt ends with the category Maaltijden holding the meal at 4.00" \
  [ "$(added_foods)" = "$(printf '[Maaltijden]\n"Ontbijt van mij" 4.00')" ]
check "minvaro-maaltijden.txt holds both rows, in CR LF" \
  [ "$(cat "$recipes" 2>/dev/null)" = "$(printf '[Ontbijt van mij]\r\nPorties=1\r\n\t"Appel"\t1.00\r\n\t"2 x Bruin brood, 1 snee"\t3.00\r')" ]

# --- the next day: the meal as a food, and as its rows ------------------------------------------
use_window "$wid"
click forward
click search
keys type --delay 40 "ontbijt"
keys key Down
keys key Return
keys key shift+Return
click save
expect_log "the next day: the meal found as typed is a row of 4.00, and Shift+Enter adds its two rows" \
  < <(day 2002-05-12 "$(printf 'Appel\t1')" "$(printf '2 x Bruin brood, 1 snee\t3')"
    day 2002-05-13 "$(printf 'Ontbijt van mij\t4')" "$(printf 'Appel\t1')" "$(printf '2 x Bruin brood, 1 snee\t3')")

# --- two portions: the food changes, the logged days do not ---------------------------------------
click food 0
keys key ctrl+e
if open_meal "Ctrl+E on the meal"; then
  keys key alt+p
  keys key ctrl+a
  keys type "2"
  keys key Return
  sleep 0.5
  check "Return saves it" closed
fi
check "with Porties 2 the food is 2.00" \
  [ "$(added_foods)" = "$(printf '[Maaltijden]\n"Ontbijt van mij" 2.00')" ]
use_window "$wid"
click save
expect_log "the days logged keep the meal's 4.00" \
  < <(day 2002-05-12 "$(printf 'Appel\t1')" "$(printf '2 x Bruin brood, 1 snee\t3')"
    day 2002-05-13 "$(printf 'Ontbijt van mij\t4')" "$(printf 'Appel\t1')" "$(printf '2 x Bruin brood, 1 snee\t3')")

# --- a meal inside a meal adds up; one that would hold itself is refused --------------------------
keys key ctrl+n
if open_meal "Ctrl+N"; then
  keys type --delay 30 "Lunch van mij"
  keys key alt+z
  keys type --delay 40 "ontbijt"
  sleep 0.3
  keys key Return
  keys type --delay 30 "Thee met melk"
  keys key alt+e
  keys type "25 kcal"
  keys key Return
  keys key alt+b
  sleep 0.5
  check "Alt+B saves it" closed
fi
check "a meal inside a meal adds up: 2.00 of the breakfast and 1.00 of tea" \
  [ "$(added_foods)" = "$(printf '[Maaltijden]\n"Ontbijt van mij" 2.00\n"Lunch van mij" 3.00')" ]
cp "$recipes" "$work/recipes.before"
use_window "$wid"
click food 0
keys key ctrl+e
if open_meal "Ctrl+E on the breakfast"; then
  keys key alt+z
  keys type --delay 40 "lunch"
  sleep 0.3
  keys key Return
  keys key alt+b
  check "the breakfast inside the lunch inside the breakfast is refused with a box" shown_windows 2
  box=$(xdotool search --onlyvisible --name '^Minvaro$' | grep -v -x "$wid" | head -1)
  xdotool windowfocus --sync "$box" 2>/dev/null
  keys key Return
  check "the box's OK leaves the window open" [ -n "$(xdotool search --onlyvisible --name '^Maaltijd$')" ]
  xdotool windowfocus --sync "$meal" 2>/dev/null
  keys key Escape
  check "Escape asks first, the meal being changed" shown_windows 2
  box=$(xdotool search --onlyvisible --name '^Minvaro$' | grep -v -x "$wid" | head -1)
  xdotool windowfocus --sync "$box" 2>/dev/null
  keys key alt+j
  sleep 0.3
  check "Ja closes the window" closed
fi
check "the recipes are as they were" cmp -s "$work/recipes.before" "$recipes"

# The search field still holds "ontbijt": Escape takes the focus there, empties it, then ends.
use_window "$wid"
click search
keys key Escape
keys key Escape
wait_for_end 10 "$pid"
status=$?
pid=""
check "Escape ends the program" [ $status -eq 0 ]
finish
