#!/usr/bin/env bash
# The real program on a desktop of its user's choosing, under Xvfb: a 14 pt general font (qt6ct's,
# in a settings folder of the test's own) makes the window larger; the keyboard follows the
# window's reading order (Tab from the categories reaches the foods); Alt+Down drops the date's
# calendar down and Escape there closes only the calendar; a window made larger keeps its size
# for the next start.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_folder
cp "$program" "$work/minvaro"
printf '[Fruit]\r\n"Appel, 1 middelgroot (150 g)" 3.12\r\n"Banaan" 4\r\n' >"$work/minvaroDB.txt"
: >"$work/minvaro.log"
mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<'EOF'
[Appearance]
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,14,-1,5,50,0,0,0,0,0"
general="DejaVu Sans,14,-1,5,50,0,0,0,0,0"
EOF
start_xvfb || exit 1

# Starts the program with the environment given (NAME=VALUE...); its window becomes the helpers'.
launch() {
  (cd "$work" && export TZ=Europe/Amsterdam "$@" && at_date '2002-05-12 10:00:00' ./minvaro) >"$work/out.log" 2>&1 &
  pid=$!
  await_window
}
# The visible windows of the program: its main window, and a popup while one is open.
windows() {
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

launch LANG=C.UTF-8
plain_w=$win_w
plain_h=$win_h
keys key Escape
wait_for_end 10 "$pid"
pid=""

launch XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct
check "a 14 pt desktop font makes the window larger (${plain_w}x$plain_h, now ${win_w}x$win_h)" \
  test $((win_w * 10)) -ge $((plain_w * 14)) -a $((win_h * 10)) -ge $((plain_h * 14))

# The first category, Tab to the foods beside it, the first food, Return adds it.
keys key Home space Tab Home space Return

# Shift+Tab from the categories reaches the link, "Exit", "Opslaan", then the date.
keys key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
before=$(windows)
keys key alt+Down
sleep 0.3
check "Alt+Down drops the calendar down" test "$(windows)" -gt "$before"
keys key Escape
sleep 0.3
check "Escape closes the calendar" test "$(windows)" -eq "$before"
check "... and leaves the program running" kill -0 "$pid"

# Larger by hand (there is no window manager to drag its frame), then ended by Escape.
big_w=$((win_w + 150))
big_h=$((win_h + 100))
xdotool windowsize "$wid" "$big_w" "$big_h"
sleep 0.3
xdotool windowfocus --sync "$wid"
keys key Escape
wait_for_end 10 "$pid"
pid=""
expect_log "the food added by keys was saved" < <(day 2002-05-12 "$(printf 'Appel, 1 middelgroot (150 g)\t3.12')")
check "the size is kept in the settings" grep -qx "Grootte=${big_w}x$big_h" "$work/minvaro.ini"

launch XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct
check "the next start has that size (${win_w}x$win_h)" test "$win_w" -eq "$big_w" -a "$win_h" -eq "$big_h"
keys key Escape
wait_for_end 10 "$pid"
pid=""
finish
