#!/usr/bin/env bash
# A day with the real program under Xvfb, driven by real mouse and keyboard input, on a fixed
# date: the shipped food database and an empty log. Foods are picked with the mouse, added with
# the button and by double-click, one is removed, the day is saved, a day forward and back, a
# search with Enter, a height and weight, and Escape. The log on disk, read through the program's
# own export, is compared with the picked lines of the food database after each step that writes it.
# A screenshot of the window before Escape goes to artifacts/e2e-main-window.png.
# Usage: full.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program
: >"$work/minvaro.log"
start_xvfb || exit 1

bruin=$(food 0 2)      # picked and added with the button
beschuit=$(food 0 0)   # added by double-click, later removed
halvarine=$(food 1 5)  # another category, added with the button
ananas=$(food 6 3)     # on the next day
appel=$(nth_match appel 2)  # the second press of Enter in the search
for row in "$bruin" "$beschuit" "$halvarine" "$ananas" "$appel"; do
  [ -n "$row" ] || { fail "the shipped food database lacks a food the run picks"; finish; }
done

# --- The run ------------------------------------------------------------------------------------

# A Dutch user's settings, where the decimal point is a comma: the log must still say "3.28".
locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^nl_NL\.utf-\?8$' && locale=nl_NL.UTF-8
(cd "$work" && LC_ALL=$locale TZ=Europe/Amsterdam at_date '2002-05-12 10:00:00' ./minvaro) \
  >"$work/out.log" 2>&1 &
pid=$!
await_window

# 12 May: two foods of the first category (button, double-click), one of the second, remove the
# double-clicked one, save.
click category 0
click food 2
click add
double_click food 0
click category 1
click food 5
click add
click days 1
click remove
click save
expect_log "Opslaan writes the day's rows" < <(day 2002-05-12 "$bruin" "$halvarine")

# 13 May: 12 May, unchanged since it was saved, is not written again; nor is 13 May, only looked
# at. Every save renames a new file over the log, so the log's inode shows that none ran.
inode=$(stat -c %i "$work/minvaro.log")
click forward
sleep 0.5
check "a day forward leaves an unchanged day alone" [ "$(stat -c %i "$work/minvaro.log")" = "$inode" ]
expect_log "a day forward keeps the log as it was" < <(day 2002-05-12 "$bruin" "$halvarine")
# Since the save, "Vaak gegeten" (12 May's foods) stands first: the file's category 6 is item 7.
click category 7
double_click food 3
click back
expect_log "a day back saves 13 May after 12 May" \
  < <(day 2002-05-12 "$bruin" "$halvarine"; day 2002-05-13 "$ananas")

# Back on 12 May: search with Enter, twice, and add what the second press found.
click search
keys type --delay 40 appel
keys key Return
keys key Return
click add

# The BMI fields take typed digits; the height is kept when the program ends.
click height
keys type --delay 40 185
click weight
keys type --delay 40 85
sleep 0.3

mkdir -p "$artifacts"
if /usr/bin/import -window "$wid" "$artifacts/e2e-main-window.png" 2>"$work/import.err"; then
  pass "screenshot in $artifacts/e2e-main-window.png"
else
  fail "no screenshot: $(cat "$work/import.err")"
fi

# Escape saves 12 May as shown (reloaded from the log, plus the found food) and ends the program.
keys key Escape
wait_for_end 10 "$pid"
status=$?
pid=""
case $status in
  0) pass "the program ended by itself" ;;
  124) fail "Escape did not end the program" ;;
  *) fail "the program ended with status $status" ;;
esac
expect_log "Escape saves the reloaded day with the found food" \
  < <(day 2002-05-12 "$bruin" "$halvarine" "$appel"; day 2002-05-13 "$ananas")

# The height typed is kept for the next start, in the settings beside the log.
check "the height typed is kept in the settings" grep -q -x 'Lengte=185' "$work/minvaro.ini"
leftovers=$(cd "$work" && ls -A | grep -v -x -e minvaro -e minvaroDB.txt -e minvaro.log -e minvaro.ini -e out.log -e import.err)
if [ -z "$leftovers" ]; then pass "no other file beside the log"; else fail "files left beside the log: $leftovers"; fi
# Qt's note about a missing runtime directory is harmless; anything else the program printed is not.
noise=$(grep -v -e '^QStandardPaths: XDG_RUNTIME_DIR' "$work/out.log")
if [ -z "$noise" ]; then pass "the program printed nothing"; else fail "the program printed: $noise"; fi
finish
