# shellcheck shell=bash
# Shared by the reliability drills: counting checks, the files beside a log, and the real
# program started on a log under a private X server. Sourced.

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/ui.sh"
database="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/data/minvaroDB.txt"

# Commands to run when the script ends, whatever the way: at_exit COMMAND.
exit_commands=()
at_exit() { exit_commands+=("$1"); }
run_exit_commands() {
  local i
  for ((i = ${#exit_commands[@]} - 1; i >= 0; i--)); do eval "${exit_commands[$i]}" || true; done
}
trap run_exit_commands EXIT

# The temporary files of a save beside the log in DIR (the lock file some file systems need is
# meant to stay).
temp_files() { (cd "$1" && ls -A | grep '^\.minvaro\.log\.' | grep -v -x '\.minvaro\.log\.minvaro-lock' || true); }
no_temp_files() { [ -z "$(temp_files "$1")" ]; }
same_bytes() { cmp -s "$1" "$2"; }

# --- The real program --------------------------------------------------------------------------

here_common=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program_pid=""
program_wid=""

# Starts the program copied into DIR, on DATE (YYYY-MM-DD) at noon, under a private X server
# started on first use, with the shipped food database beside it unless DIR has one. Fails when
# its window does not show.
start_program() {
  local dir=$1 date=$2
  [ -e "$dir/minvaroDB.txt" ] || cp "$database" "$dir/minvaroDB.txt"
  if [ -z "${DISPLAY_STARTED:-}" ]; then
    source "$here_common/../e2e/xvfb.sh"
    start_xvfb || return 1
    at_exit 'kill $XVFB_PID 2>/dev/null'
    at_exit stop_program
    DISPLAY_STARTED=1
  fi
  (cd "$dir" && at_date "$date 12:00:00" ./minvaro) >"$dir/program.out" 2>&1 &
  program_pid=$!
  program_wid=$(wait_for_window 30) || { kill "$program_pid" 2>/dev/null; program_pid=""; return 1; }
  use_window "$program_wid"
}

# The program's windows that are shown, its main window first.
program_windows() { xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null || true; }

# Waits up to $1 seconds for a second window of the program: a message box.
wait_for_box() {
  for _ in $(seq $(($1 * 20))); do
    [ "$(program_windows | wc -l)" -ge 2 ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to $1 seconds for the program to end; true when it ended with status 0.
wait_for_exit() {
  wait_for_end "$1" "$program_pid"
  local status=$?
  program_pid=""
  return $status
}

# Starts the program on DIR and DATE, adds a food and ends it with Escape, when its save must
# fail: it must show a message box, then ask whether to end all the same, and end on Ja (Alt+J).
# WHY names the failure in the checks.
check_refused_exit() {
  local dir=$1 date=$2 why=$3
  if start_program "$dir" "$date"; then
    # The file's first category: "Vaak gegeten" stands before it once the log holds a food.
    if grep -qs '"' "$dir/minvaro.log"; then click category 1; else click category 0; fi
    click food 2
    click add
    xdotool key Escape
    check "the program shows a message box when $why" wait_for_box 10
    xdotool key Return
    sleep 0.5
    check "then asks whether to end without saving" wait_for_box 10
    xdotool key alt+j
    check "the program ends on Ja" wait_for_exit 20
  else
    fail "the program did not start"
  fi
}

stop_program() { [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; program_pid=""; }
