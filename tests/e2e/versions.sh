#!/usr/bin/env bash
# Two copies of the real program on one data folder (--data-dir), under Xvfb with real input: a
# row is added in one (B) and not saved; the other (A) adds another row to the same day and
# saves it. B's save then asks which version to keep, and each answer is given with its key:
#   - Return (Samenvoegen): the log holds A's row, then B's; nothing set aside;
#   - Alt+M (Mijn versie): the log holds B's row, A's is kept in a file beside the log, and a
#     box names it;
#   - Alt+H (Hun versie): B shows A's version, its own row is kept beside the log; Ctrl+Z brings
#     it back on the screen, and Opslaan then writes it without a question;
#   - Escape at the question after Escape in the window keeps B open with its row; the next
#     Escape and Return merge and end it;
#   - a day forward, Alt+M: the day is saved as B had it and the next day is shown.
# The log and the files set aside are checked byte for byte; a screenshot of the question goes
# to artifacts/e2e-save-question.png.
# Usage: versions.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_folder
database="$root/data/minvaroDB.txt"
data="$work/gedeeld"
log="$data/minvaro.log"
mkdir "$data"
cp "$database" "$data/minvaroDB.txt"
start_xvfb || exit 1

mine=$(food 0 2)
theirs=$(food 0 3)
[ -n "$mine" ] && [ -n "$theirs" ] || { fail "the shipped food database lacks a food the run picks"; finish; }

start_copy() {
  (cd "$work" && TZ=Europe/Amsterdam at_date '2002-05-12 10:00:00' "$program" --data-dir "$data") \
    >>"$work/out.log" 2>&1 &
}
windows() { xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null | wc -l; }
# Waits up to 10 s for COUNT windows named Minvaro (the main windows and the boxes over them).
shown_windows() {
  for _ in $(seq 200); do
    [ "$(windows)" -eq "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
set_aside() { find "$data" -maxdepth 1 -name 'minvaro (niet opgeslagen 2002-05-12 ??????).log'; }
# Waits a while (some seconds) for the log to be the day with these rows.
log_holds() {
  for _ in $(seq 100); do
    holds "$log" "$@" && return 0
    sleep 0.05
  done
  return 1
}
# A box over B: its own key, then the window count it leaves.
answer() {
  xdotool key "$1"
  sleep 0.5
}

# Both copies, each with a row of its own on the same day; A has saved its row, B has not.
two_copies() {
  rm -f "$log" "$data"/minvaro\ \(niet\ opgeslagen*
  start_copy
  b_pid=$!
  pid=$b_pid
  b_wid=$(wait_for_window 30) || { fail "the first copy's window did not show"; cat "$work/out.log"; finish; }
  use_window "$b_wid"
  sleep 0.3
  click category 0
  click food 2
  click add
  start_copy
  a_pid=$!
  a_wid=$(other_window "$b_wid") || { fail "the second copy's window did not show"; finish; }
  # Without a window manager both open at the same place; side by side, a click on one reaches it.
  xdotool windowmove --sync "$a_wid" 640 0
  use_window "$a_wid"
  sleep 0.3
  click category 0
  click food 3
  click add
  click save
  check "$1: the other copy saved its row" log_holds "$theirs"
  use_window "$a_wid"
  xdotool key Escape
  wait_for_end 10 "$a_pid" >/dev/null
  use_window "$b_wid"
  # B follows the log: its average takes the other copy's row, its day stays as it has it.
  sleep 1
}
ends() { # ends WHAT: B ended by itself, with status 0, within 10 s
  wait_for_end 10 "$b_pid"
  local status=$?
  pid=""
  if [ $status -eq 0 ]; then pass "$1"; else fail "$1 (status $status)"; fi
}
end_b() {
  use_window "$b_wid"
  xdotool key Escape
  ends "$1"
}

# --- Return: Samenvoegen -------------------------------------------------------------------------
two_copies "Samenvoegen"
click save
check "Opslaan asks which version to keep" shown_windows 2
mkdir -p "$artifacts"
box=$(xdotool search --onlyvisible --name '^Minvaro$' | grep -v -x "$b_wid" | head -1)
if /usr/bin/import -window "$box" "$artifacts/e2e-save-question.png" 2>"$work/import.err"; then
  pass "screenshot in $artifacts/e2e-save-question.png"
else
  fail "screenshot: $(cat "$work/import.err")"
fi
answer Return
check "Return merges: the other copy's row, then this one's" log_holds "$theirs" "$mine"
check "nothing is set aside" [ -z "$(set_aside)" ]
check "no box follows" shown_windows 1
end_b "the merged day ends without a question"

# --- Alt+M: Mijn versie --------------------------------------------------------------------------
two_copies "Mijn versie"
click save
check "Opslaan asks again in a new run" shown_windows 2
answer alt+m
check "Alt+M writes this copy's row over the other's" log_holds "$mine"
kept=$(set_aside)
check "the other copy's row is kept beside the log" holds "$kept" "$theirs"
check "a box names the file" shown_windows 2
answer Return
end_b "and the program ends without a question"

# --- Alt+H: Hun versie, then Ctrl+Z --------------------------------------------------------------
two_copies "Hun versie"
click save
shown_windows 2
answer alt+h
check "Alt+H leaves the log as the other copy saved it" log_holds "$theirs"
kept=$(set_aside)
check "this copy's row is kept beside the log" holds "$kept" "$mine"
check "a box names the file" shown_windows 2
answer Return
# Ctrl+Z in the day list brings back the rows shown before the answer; Opslaan writes them as
# any change, without a question.
click days 0
keys key ctrl+z
click save
check "Ctrl+Z then Opslaan writes this copy's row again, asking nothing" log_holds "$mine"
check "no box" shown_windows 1
end_b "and the program ends"
rm -f "$kept"

# --- Escape at the question, at the end ----------------------------------------------------------
two_copies "Escape"
xdotool key Escape
check "Escape in the window asks which version to keep" shown_windows 2
answer Escape
check "Escape at the question keeps the program open" kill -0 "$b_pid"
check "the log is as the other copy saved it" log_holds "$theirs"
check "nothing is set aside" [ -z "$(set_aside)" ]
use_window "$b_wid"
xdotool key Escape
shown_windows 2
answer Return
ends "Escape again and Return merge the day and end the program"
check "the day holds both rows" log_holds "$theirs" "$mine"

# --- A day forward, Alt+M ----------------------------------------------------------------------
two_copies "a day forward"
click forward
check "a change of day asks which version to keep" shown_windows 2
answer alt+m
check "Alt+M writes this copy's row" log_holds "$mine"
check "a box names the file set aside" shown_windows 2
answer Return
check "the other copy's row is kept beside the log" holds "$(set_aside)" "$theirs"
end_b "the next day is left without a question"
check "the log holds only the day saved" log_holds "$mine"
finish
