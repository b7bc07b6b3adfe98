#!/usr/bin/env bash
# The real program read over AT-SPI, as a screen reader reads it: a private session bus with the
# desktop's accessibility bus, the program under Xvfb, and a client that walks its window (see
# screen_reader.py). Then the window's menu, the food list's and the day list's are read while
# open, Return leaves the program running, Ctrl+G's weight window, Ctrl+B's budget window, Ctrl+N's
# window Maaltijd and Ctrl+P's report window (and its menu) are read the same way, and Escape ends
# it.
# Usage: screen_reader.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${MINVARO_IN_SESSION:-}" ]; then
  # The accessibility bus listens in the user's runtime folder, ~/.cache/at-spi/bus without one:
  # the same socket for every run as this user, which the first run to end removes under the
  # others (both passes of ./test, other clones). Each run gets a runtime folder of its own.
  runtime=$(mktemp -d)
  env MINVARO_IN_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@"
  status=$?
  rm -rf "$runtime"
  exit "$status"
fi
source "$here/../e2e/xvfb.sh"
source "$here/../support/checks.sh"
source "$here/../e2e/ui.sh"

work=$(mktemp -d)
start_xvfb || exit 1
trap 'kill $pid 2>/dev/null; kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
cp "$program" "$work/minvaro"
printf '[Fruit]\n"Appel" 0.5\n' >"$work/minvaroDB.txt"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/minvaro" >"$work/out.log" 2>&1 &
pid=$!
if ! wid=$(wait_for_window 20); then
  echo "the window did not show"; cat "$work/out.log"; exit 1
fi
xdotool windowfocus --sync "$wid"
# The system's Python, where the AT-SPI client library is.
if /usr/bin/python3 "$here/screen_reader.py" "$pid"; then pass "the screen reader hears what it should"; else fail "the screen reader"; fi
xdotool key Return
sleep 0.5
check "Return at start leaves the program running" kill -0 "$pid"
# The window's menu (Alt+Space) and the food list's (Shift+F10 there), each while it is open.
xdotool key alt+space
if /usr/bin/python3 "$here/screen_reader.py" "$pid" menu "Overzicht..." "Gewicht..." "Budget..." "Rapport afdrukken..." \
  "Nieuw voedingsmiddel..." "Nieuwe maaltijd..." "Help" "About Minvaro..." "Sluiten"; then
  pass "the screen reader hears the window's menu"
else
  fail "the window's menu over AT-SPI"
fi
xdotool key Escape
sleep 0.5
check "Escape closes the menu, not the program" kill -0 "$pid"
# Without a window manager nothing gives the window the keyboard back when the menu closes.
xdotool windowfocus --sync "$wid"
# The walk above moved the focus: a click on a food puts it in the food list.
use_window "$wid"
click category 0
click food 0
xdotool key shift+F10
if /usr/bin/python3 "$here/screen_reader.py" "$pid" menu "Nieuw voedingsmiddel..." "Als losse regels toevoegen" \
  "Nieuwe maaltijd..." "Maaltijd wijzigen..." "Maaltijd verwijderen"; then
  pass "the screen reader hears the food list's menu"
else
  fail "the food list's menu over AT-SPI"
fi
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$wid"
click days 0
xdotool key shift+F10
if /usr/bin/python3 "$here/screen_reader.py" "$pid" menu "Aantal..." "Als maaltijd bewaren..." "Ongedaan maken"; then
  pass "the screen reader hears the day list's menu"
else
  fail "the day list's menu over AT-SPI"
fi
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$wid"
xdotool key ctrl+g
if weight=$(wait_for_window 10 Gewicht); then
  if /usr/bin/python3 "$here/screen_reader.py" "$pid" Gewicht; then pass "the screen reader hears the weight window"; else fail "the weight window over AT-SPI"; fi
  xdotool windowfocus --sync "$weight" 2>/dev/null
  xdotool key Escape
  sleep 0.5
  xdotool windowfocus --sync "$wid"
else
  fail "Ctrl+G opens the weight window"
fi
xdotool key ctrl+b
if budget=$(wait_for_window 10 Budget); then
  if /usr/bin/python3 "$here/screen_reader.py" "$pid" Budget; then pass "the screen reader hears the budget window"; else fail "the budget window over AT-SPI"; fi
  xdotool windowfocus --sync "$budget" 2>/dev/null
  xdotool key Escape
  sleep 0.5
  xdotool windowfocus --sync "$wid"
else
  fail "Ctrl+B opens the budget window"
fi
xdotool key ctrl+n
if meal=$(wait_for_window 10 Maaltijd); then
  if /usr/bin/python3 "$here/screen_reader.py" "$pid" Maaltijd; then pass "the screen reader hears the window Maaltijd"; else fail "the window Maaltijd over AT-SPI"; fi
  xdotool windowfocus --sync "$meal" 2>/dev/null
  xdotool key Escape
  sleep 0.5
  xdotool windowfocus --sync "$wid"
else
  fail "Ctrl+N opens the window Maaltijd"
fi
xdotool key ctrl+p
if report=$(wait_for_window 10 Rapport); then
  if /usr/bin/python3 "$here/screen_reader.py" "$pid" Rapport; then pass "the screen reader hears the report window"; else fail "the report window over AT-SPI"; fi
  xdotool windowfocus --sync "$report" 2>/dev/null
  xdotool key alt+space
  if /usr/bin/python3 "$here/screen_reader.py" "$pid" menu "PDF bewaren..." "Afdrukken..." "Sluiten"; then
    pass "the screen reader hears the report window's menu"
  else
    fail "the report window's menu over AT-SPI"
  fi
  xdotool key Escape
  sleep 0.3
  xdotool windowfocus --sync "$report" 2>/dev/null
  xdotool key Escape
  sleep 0.5
  xdotool windowfocus --sync "$wid"
else
  fail "Ctrl+P opens the report window"
fi
xdotool key Escape
wait_for_end 10 "$pid"
check "Escape ends it" [ $? -eq 0 ]
finish
