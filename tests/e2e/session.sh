#!/usr/bin/env bash
# The real program under Xvfb with real input, run as a normal user (root ignores permissions),
# where the day is at risk:
#   - SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) with a row not yet saved:
#     the row is saved and the program ends;
#   - a log the user may not write: Escape shows the error and asks "Toch afsluiten?"; Return
#     keeps the program and its row, Alt+Y (Ja) ends it; the log keeps its bytes, inode and mode;
#   - a logout while that question is shown ends the program, the log still as it was;
#   - in a read-only folder, browsing days shows no message, and an unchanged day ends quietly.
# Usage: session.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
database="$root/data/minvaroDB.txt"
source "$here/xvfb.sh"
source "$root/tests/support/checks.sh"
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
add_food() {
  click category 0
  click food 2
  click add
}
windows() { xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null | wc -l; }
# Waits up to 10 s for a message box over the main window.
box_shown() {
  for _ in $(seq 200); do
    [ "$(windows)" -ge 2 ] && return 0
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
  expected=$(section 05/12/2002 "${rows[@]}" | od -c)
  check "SIG$signal saved the row first" [ "$(od -c <"$log")" = "$expected" ]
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
box_shown && xdotool key alt+y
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
