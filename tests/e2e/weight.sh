#!/usr/bin/env bash
# The weight journey with the real program under Xvfb and real input, in a fresh data folder:
# Ctrl+G, "82,5", Return makes minvaro-gewicht.csv; a weight on the day before goes in before it,
# the same day again replaces its line; then a hand-written file of 60 days, a goal in the
# settings, and a screenshot of the weight window to artifacts/weight.png.
# Usage: weight.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program
start_xvfb || exit 1
mkdir -p "$artifacts"

# Ctrl+G in the main window, a weight typed in the focused field, Return, Escape.
weigh() {
  xdotool windowfocus --sync "$wid"
  keys key ctrl+g
  local window
  if ! window=$(wait_for_window 10 Gewicht); then
    fail "Ctrl+G opens the weight window"
    return 1
  fi
  keys type --delay 40 "$1"
  keys key Return
  sleep 0.3
  xdotool windowfocus --sync "$window" 2>/dev/null
  keys key Escape
  sleep 0.3
  check "Escape closes the weight window" [ -z "$(xdotool search --onlyvisible --name '^Gewicht$' 2>/dev/null)" ]
}

start_at '2026-12-14 10:00:00'
weigh "82,5"
expect_file "Ctrl+G, 82,5, Return makes the file" minvaro-gewicht.csv 'date,weight_kg\n2026-12-14,82.5\n'
click back
weigh "81"
expect_file "a weight on the day before goes in before it" minvaro-gewicht.csv 'date,weight_kg\n2026-12-13,81.0\n2026-12-14,82.5\n'
click forward
weigh "82"
expect_file "the same day again replaces its line" minvaro-gewicht.csv 'date,weight_kg\n2026-12-13,81.0\n2026-12-14,82.0\n'
xdotool windowfocus --sync "$wid"
keys key Escape
wait_for_end 10 "$pid"
check "Escape ends the program" [ $? -eq 0 ]
pid=""

# Sixty days written by hand, a height and a goal in the settings: the window as a user who has
# kept it up for two months sees it.
cp "$root/tests/data/daylog/weight-60-days.csv" "$work/minvaro-gewicht.csv"
printf '[Gewicht]\nLengte=180\nStreefgewicht=78.0\n' >"$work/minvaro.ini"
start_at '2026-12-06 10:00:00'
xdotool windowfocus --sync "$wid"
keys key ctrl+g
if window=$(wait_for_window 10 Gewicht); then
  pass "the weight window opens on 60 days"
  sleep 0.5
  /usr/bin/import -window "$window" "$artifacts/weight.png" 2>/dev/null && pass "screenshot in $artifacts/weight.png"
  xdotool windowfocus --sync "$window" 2>/dev/null
  keys key Escape
else
  fail "the weight window opens on 60 days"
fi
check "nothing wrote the hand-written file" cmp -s "$root/tests/data/daylog/weight-60-days.csv" "$work/minvaro-gewicht.csv"
xdotool windowfocus --sync "$wid"
keys key Escape
wait_for_end 10 "$pid"
pid=""
finish
