#!/usr/bin/env bash
# What a screen reader says, heard from Orca itself: the real program under Xvfb with real
# input, and Debian's Orca on a private session and accessibility bus, without a speech server
# (its debug file holds each utterance, with the time it was said). A food added with Return
# from the food list says the new total within 2 seconds, over 40 points with how far over; a
# row removed with Delete says which, and the total once, not twice; a step to the day before
# says that day's date and total; a search that finds nothing, a paste of nothing and a letter
# typed into a number field say so. What Orca says anyway is not said again.
# Usage: speech.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${MINVARO_IN_SESSION:-}" ]; then
  command -v orca >/dev/null || { echo "Orca is missing (scripts/setup.sh test installs it)"; exit 1; }
  # Orca runs once per user: it does not start beside another, and --replace would kill that
  # one, which may be the user's own screen reader. Runs of this test take turns; beside an
  # Orca that is not theirs they are skipped.
  lock="${TMPDIR:-/tmp}/minvaro-orca-$(id -u).lock"
  # The accessibility bus puts its socket in the runtime folder: a folder of this run's own, so
  # that runs at the same time each keep theirs.
  runtime=$(mktemp -d)
  flock --close --wait 150 "$lock" env MINVARO_IN_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@"
  status=$?
  rm -rf "$runtime"
  exit "$status"
fi
source "$here/ui.sh"
control[category]="7 7 135 111"
control[height]="45 239 40 12"

if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "SKIPPED: an Orca of this user is running already, and is left alone"
  exit 77
fi
scratch_folder
orca_pid=""
end_speech() {
  [ -n "$orca_pid" ] && kill -KILL "$orca_pid" 2>/dev/null
  end_scratch
}
trap end_speech EXIT
cp "$program" "$work/minvaro"
printf '[Fruit]\n"Appel" 0.5\n"Peer" 1\n[Taart]\n"Slagroomtaart" 41.5\n' >"$work/minvaroDB.txt"
printf '[05/11/2002]\r\nTotaal=3.50\r\n\t"Brood"\t3.50\r\n' >"$work/minvaro.log"
start_xvfb || exit 1

# Orca is ready once it listens for what it presents: windows that activate and objects that
# show. A start that does not get there in time is tried once more.
a11y_bus() {
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    tr -d ' '
}
orca_listens() {
  local bus events
  bus=$(a11y_bus) || return 1
  events=$(dbus-send --bus="$bus" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
    org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null) || return 1
  grep -q '"Window:Activate:"' <<<"$events" && grep -q '"Object:StateChanged:Showing"' <<<"$events"
}
start_orca() {
  local try
  for try in 1 2; do
    rm -rf "$work/orca-home"
    mkdir -p "$work/orca-home"
    HOME="$work/orca-home" SPEECHD_CMD=/bin/false orca --disable braille --debug-file="$work/orca.txt" \
      >"$work/orca.out" 2>&1 &
    orca_pid=$!
    for _ in $(seq 100); do
      orca_listens && return 0
      kill -0 "$orca_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "Orca did not start listening (try $try)"
    kill -KILL "$orca_pid" 2>/dev/null
    wait "$orca_pid" 2>/dev/null
    orca_pid=""
  done
  return 1
}
# Orca ends on a signal after writing what it keeps buffered; a second signal ends it at once.
stop_orca() {
  kill -TERM "$orca_pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$orca_pid" 2>/dev/null
  sleep 0.5
  kill -KILL "$orca_pid" 2>/dev/null
  wait "$orca_pid" 2>/dev/null
  orca_pid=""
}

if ! start_orca; then
  fail "Orca starts"
  cat "$work/orca.out"
  finish
fi
start_at '2002-05-12 10:00:00'
sleep 1

# The moments of the user's actions, in the clock of Orca's debug file (seconds of the day): what
# Orca said after one is what it said until the next.
declare -a marks names
now() { date +%H:%M:%S.%N | awk -F: '{ printf "%.6f\n", $1 * 3600 + $2 * 60 + $3 }'; }
act() { # act NAME COMMAND...: notes the moment, acts, and gives Orca time to say it
  names+=("$1")
  marks+=("$(now)")
  shift
  "$@"
  sleep 1.5
}
step() { # step COMMAND...: an action on the way, whose speech counts with the last act's
  "$@"
  sleep 0.5
}

# The category list's first category, the food list's first food and Down to the next (its
# points), back up, and Return adds it; then a food of the second category, over 40 points.
step click category 0
step click food 0
act pear xdotool key Down
step xdotool key Up
act add xdotool key Return
step click category 1
step click food 0
act over xdotool key Return
step click days 0
act remove xdotool key Delete
act back click back
step click search
step xdotool type --delay 30 xyz
act search xdotool key Return
step click days 0
act paste xdotool key ctrl+v
step click height
act letter xdotool type a
xdotool key Escape
wait_for_end 10 "$pid"
pid=""
stop_orca

# What Orca said, one utterance a line: its moment, a tab, its text.
awk '/ - SPEECH OUTPUT: / {
  split($1, t, ":")
  text = $0; sub(/^[^ ]* - SPEECH OUTPUT: \x27/, "", text); sub(/\x27 *\{.*$/, "", text)
  printf "%.6f\t%s\n", t[1] * 3600 + t[2] * 60 + t[3], text
}' "$work/orca.txt" >"$work/said"
# What was said after action NAME, until the next one; with a limit in seconds, only so soon.
# A run that goes past midnight counts on from the first moment.
said_after() {
  local i from to
  for i in "${!names[@]}"; do [ "${names[$i]}" = "$1" ] && break; done
  from=${marks[$i]}
  to=${marks[$((i + 1))]:-}
  awk -F'\t' -v start="${marks[0]}" -v a="$from" -v b="$to" -v within="${2:-}" '
    function on(t) { return t < start - 43200 ? t + 86400 : t }
    BEGIN { a = on(a); b = b == "" ? a + 86400 : on(b); if (within != "") b = a + within }
    on($1) >= a && on($1) < b { print $2 }' "$work/said"
}
# said NAME TEXT [SECONDS]: Orca said TEXT (a fixed string) after the action, soon enough.
said() { said_after "$1" ${3:+"$3"} | grep -qF -- "$2"; }
times_said() { said_after "$1" | grep -oF -- "$2" | wc -l; }
show() {
  echo "   Orca said after $1:"
  said_after "$1" | sed 's/^/     | /'
}

check "Down in the food list says the food's points" said pear "1.00 punten, 25.00 kCal" || show pear
check "Return in the food list says the new total within 2 seconds" \
  said add "Totaal aantal punten: 0.50 = 12.50 kCal" 2 || show add
check "... once" [ "$(times_said add "Totaal aantal punten:")" -eq 1 ] || show add
check "over 40 points the total says how far over" said over "Totaal aantal punten: 42.00 = 1050.00 kCal. 2.00 punten te veel" 2 ||
  show over
check "Delete in the day list says which row went" said remove "Verwijderd: Appel" 2 || show remove
check "... and the total once, not twice" \
  [ "$(times_said remove "Totaal aantal punten: 41.50 = 1037.50 kCal")" -eq 1 ] || show remove
check "a step to the day before says its date and total" \
  said back "zaterdag 11 mei 2002. Totaal aantal punten: 3.50 = 87.50 kCal" 2 || show back
check "... once" [ "$(times_said back "Totaal aantal punten:")" -eq 1 ] || show back
check "a search that finds nothing says so" said search "Niets gevonden" 2 || show search
check "... and the text searched, selected, once" [ "$(times_said search xyz)" -eq 1 ] || show search
check "a paste of nothing says so" said paste "Er is niets geplakt" 2 || show paste
check "a letter in the height field says why it is refused" said letter "Onaanvaardbaar teken" 2 || show letter
echo "   all Orca said:"
sed "s/^/     | /" "$work/said"
finish
