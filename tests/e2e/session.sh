#!/usr/bin/env bash
# The real program under Xvfb with real input, run as a normal user (root ignores permissions),
# where the day is at risk:
#   - SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) with a row not yet saved:
#     the row is saved and the program ends;
#   - a log the user may not write: Escape shows the error and asks "Toch afsluiten?"; Return
#     keeps the program and its row, Alt+J (Ja) ends it; the log keeps its bytes, inode and mode;
#   - a logout while that question is shown ends the program, the log still as it was, and the
#     row kept in a file of its own beside it;
#   - two copies on one folder: one saves the day while the other has a row not yet saved; a
#     signal to the other (also while it asks "Toch opslaan?") writes nothing over the day, keeps
#     its rows beside the log, says so on standard error, and its next start tells where;
#   - in a read-only folder, browsing days shows no message, and an unchanged day ends quietly.
# Usage: session.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

if ! user=$(test_user); then
  echo "skipped: no normal user to run the program as (making one needs root)"
  exit 77
fi
scratch_folder
chmod 755 "$work"
folder="$work/minvaro"
log="$folder/minvaro.log"
mkdir "$folder"
cp "$program" "$folder/minvaro"
cp "$database" "$folder/minvaroDB.txt"
: >"$log"
chown -R "$user:" "$folder"
start_xvfb || exit 1

# The faked date is preloaded straight into the program rather than through the faketime
# command, which would stand between the signals and the program; ASan would otherwise refuse
# the preload in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fake_time_lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -1)
start() {
  (cd "$folder" && exec setpriv --reuid="$user" --regid="$user" --clear-groups \
     env TZ=Europe/Amsterdam LD_PRELOAD="$fake_time_lib" FAKETIME='@2002-05-12 10:00:00' ./minvaro) \
    >>"$work/out.log" 2>&1 &
  pid=$!
  await_window
}
# The list's item of the file's first category: once the log holds a food of the database (every
# row this run writes is one), "Vaak gegeten" stands before it.
first_category() { if grep -q '"' "$log" 2>/dev/null; then echo 1; else echo 0; fi; }
add_food() {
  click category "$(first_category)"
  click food 2
  click add
}
windows() { xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null | wc -l; }
# Waits up to 10 s for a message box over the main window (over both, where two copies run).
box_shown() {
  for _ in $(seq 200); do
    [ "$(windows)" -ge "${1:-2}" ] && return 0
    sleep 0.05
  done
  return 1
}
ended() { # ended WHAT: the program ended by itself, with status 0, within 10 s
  wait_for_end 10 "$pid"
  local status=$?
  pid=""
  if [ $status -eq 0 ]; then pass "$1"; else fail "$1 (status $status)"; fi
}
running() { kill -0 "$pid" 2>/dev/null && [ "$(windows)" -eq 1 ]; }
state() { echo "$(stat -c '%i %a' "$log") $(md5sum <"$log")"; }

bruin=$(food 0 2)
[ -n "$bruin" ] || { fail "the shipped food database lacks a food the run picks"; finish; }

# --- The session ends with a row not yet saved ---------------------------------------------------
rows=()
for signal in TERM HUP INT; do
  start
  add_food
  rows+=("$bruin")
  kill -s "$signal" "$pid"
  ended "SIG$signal ends the program"
  check "SIG$signal saved the row first" [ "$(logged_days "$log")" = "$(day 2002-05-12 "${rows[@]}")" ]
done

# --- Two copies on one folder ------------------------------------------------------------------
kept_files() { find "$folder" -maxdepth 1 -name 'minvaro (niet opgeslagen 2002-05-12 ??????).log'; }
# A start whose first window is a message box: Return (or the key given) closes it, and then the
# next window shows.
start_with_box() {
  (cd "$folder" && exec setpriv --reuid="$user" --regid="$user" --clear-groups \
     env TZ=Europe/Amsterdam LD_PRELOAD="$fake_time_lib" FAKETIME='@2002-05-12 10:00:00' ./minvaro) \
    >>"$work/out.log" 2>&1 &
  pid=$!
  local first
  first=$(wait_for_window 30) || return 1
  sleep 0.5
  xdotool windowfocus --sync "$first" key "${1:-Return}"
  wid=$(other_window "$first") && use_window "$wid"
}
# The same after the question whether to merge the kept rows: Escape answers "Nee", then the
# message that tells where they are.
start_with_question_and_box() {
  start_with_box Escape || return 1
  local told=$wid
  sleep 0.5
  xdotool windowfocus --sync "$told" key Return
  wid=$(other_window "$told") && use_window "$wid"
}
peer=$(food 0 3)
for asking in no yes; do
  [ "$asking" = yes ] && how=" while it asks" || how=""
  : >"$work/out.log"
  start
  b_pid=$pid
  b_wid=$wid
  add_food
  # The other copy: the same day, another row, saved.
  (cd "$folder" && exec setpriv --reuid="$user" --regid="$user" --clear-groups \
     env TZ=Europe/Amsterdam LD_PRELOAD="$fake_time_lib" FAKETIME='@2002-05-12 10:00:00' ./minvaro) \
    >>"$work/out.log" 2>&1 &
  a_pid=$!
  a_wid=$(other_window "$b_wid") || { fail "the second copy's window did not show"; finish; }
  # Without a window manager both windows open at the same place; side by side, a click on one
  # reaches that one.
  xdotool windowmove --sync "$a_wid" 640 0
  use_window "$a_wid"
  sleep 0.3
  click category "$(first_category)"
  click food 3
  click add
  click save
  check "the other copy saved its row$how" holds "$log" "${rows[@]}" "$peer"
  use_window "$b_wid"
  if [ "$asking" = yes ]; then
    click save
    check "Opslaan in the first copy asks before writing over the day" box_shown 3
  fi
  pid=$b_pid
  kill -s TERM "$b_pid"
  ended "SIGTERM ends the copy whose day was saved elsewhere$how"
  check "the other copy's day is not written over$how" holds "$log" "${rows[@]}" "$peer"
  kept=$(kept_files)
  check "the rows are kept in one file beside the log$how" [ "$(printf '%s\n' "$kept" | grep -c .)" -eq 1 ]
  check "that file is the day with the rows not saved$how" holds "$kept" "${rows[@]}" "$bruin"
  check "standard error names that file$how" grep -qF "kept in $kept" "$work/out.log"
  use_window "$a_wid"
  xdotool key Escape
  pid=$a_pid
  ended "the other copy ends"
  check "the next start offers the rows for merging, then tells where they are$how" start_with_question_and_box
  xdotool key Escape
  ended "and ends"
  rm -f "$kept"
  # The log as before, for what follows.
  section 05/12/2002 "${rows[@]}" >"$log"
done

# --- A log the user may not write --------------------------------------------------------------
chmod 0444 "$log"
before=$(state)
start
add_food
xdotool key Escape
check "Escape on an unwritable log shows the error" box_shown
xdotool key Return
sleep 0.5
check "then asks whether to end all the same" box_shown
xdotool key Return
sleep 1
check "Return (Nee) keeps the program and its window" running
check "the read-only log keeps its bytes, inode and mode" [ "$(state)" = "$before" ]
xdotool key Escape
box_shown && xdotool key Return
sleep 0.5
box_shown && xdotool key alt+j
ended "Ja ends the program without saving"
check "the read-only log is still as it was" [ "$(state)" = "$before" ]

# --- A logout while the question is shown ---------------------------------------------------------
start
add_food
xdotool key Escape
box_shown && xdotool key Return
sleep 0.5
check "the question is shown" box_shown
kill -s TERM "$pid"
ended "SIGTERM ends the program while it asks"
check "the read-only log is untouched" [ "$(state)" = "$before" ]
kept=$(kept_files)
check "the row is kept in a file beside the log" holds "$kept" "${rows[@]}" "$bruin"
rm -f "$kept"

# --- Browsing in a read-only folder ---------------------------------------------------------------
chmod 0644 "$log"
chmod 0555 "$folder"
before=$(state)
start
click back
click back
click forward
sleep 0.5
check "browsing days in a read-only folder shows no message" running
xdotool key Escape
ended "Escape on an unchanged day ends at once"
check "the log is as it was" [ "$(state)" = "$before" ]
check "nothing was made in the folder" [ -z "$(cd "$folder" && ls -A | grep -v -x -e minvaro -e minvaroDB.txt -e minvaro.log)" ]
finish
