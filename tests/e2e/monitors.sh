#!/usr/bin/env bash
# Two monitors side by side under X11 (one 2560x900 screen split in two with xrandr), the real
# program on the right one: the control tip shows below the pointer and the food tip beside it,
# both on that monitor, and at its right edge both stay inside it; at the left monitor's right
# edge they stay on the left one. On one monitor with a panel, a tip keeps out of the panel.
# Screenshots go to artifacts/.
# Usage: monitors.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

command -v xrandr >/dev/null || { echo "xrandr is missing (scripts/setup.sh test installs it)"; exit 1; }
scratch_program
: >"$work/minvaro.log"
mkdir -p "$artifacts"
start_xvfb 2560x900 || exit 1
xrandr --setmonitor links 1280/339x900/254+0+0 screen >/dev/null
xrandr --setmonitor rechts 1280/339x900/254+1280+0 none >/dev/null
check "the X server has two monitors" eval '[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ]'

(cd "$work" && ./minvaro) >"$work/out.log" 2>&1 &
pid=$!
await_window
main=$wid

# The pointer's screen position, as "X Y".
pointer() { xdotool getmouselocation --shell | awk -F= '$1 == "X" || $1 == "Y" { printf "%s ", $2 }'; }
# Every shown window of the program but the main one (its tips), one "X Y W H" line each.
tips() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt 1 ] && echo "$X $Y $WIDTH $HEIGHT"
  done
}
# Puts the main window's top-left corner at X Y, and the pointer at the window point x y, where
# it rests; the tips get the time to show.
rest_at() {
  # First onto an empty spot of the window's face, which takes the tips away; crossing it once
  # more after that lets the same control's tip come back.
  xdotool mousemove --window "$main" 3 4
  for _ in $(seq 40); do
    [ -z "$(tips)" ] && break
    sleep 0.05
  done
  xdotool mousemove --window "$main" 4 3
  sleep 0.1
  xdotool windowmove --sync "$main" "$1" "$2"
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" $(($3 - 2)) $(($4 - 2))
  sleep 0.1
  xdotool mousemove --window "$main" "$3" "$4"
}
# The tip that shows within 3 s with its top at the pointer's y plus $1 (any tip without $1):
# prints "X Y W H", or nothing.
tip_at() {
  local px py x y w h
  read -r px py <<<"$(pointer)"
  for _ in $(seq 60); do
    while read -r x y w h; do
      [ $# -eq 0 ] || [ "$y" -eq $((py + $1)) ] && { echo "$x $y $w $h"; return; }
    done < <(tips)
    sleep 0.05
  done
}
inside() { # inside LEFT RIGHT "X Y W H": the tip lies within LEFT..RIGHT and 0..900
  local x y w h
  read -r x y w h <<<"$3"
  [ -n "$3" ] && [ "$x" -ge "$1" ] && [ $((x + w)) -le "$2" ] && [ "$y" -ge 0 ] && [ $((y + h)) -le 900 ]
}

# The control tip: below the pointer (20 pixels), left edge at the pointer, on the right monitor.
read -r fx fy <<<"$(at forward)"
rest_at 1700 150 "$fx" "$fy"
read -r px py <<<"$(pointer)"
tip=$(tip_at 20)
check "the control tip shows below the pointer on the right monitor ($tip; pointer $px $py)" \
  eval '[ -n "$tip" ] && [ "${tip%% *}" -eq "$px" ] && inside 1280 2560 "$tip"'
import -window root "$work/shot.png" && convert "$work/shot.png" -crop 1280x900+1280+0 +repage \
  "$artifacts/e2e-monitors-right.png"
# At the right monitor's right edge it ends there.
rest_at $((2560 - win_w)) 150 "$fx" "$fy"
tip=$(tip_at 20)
check "at the right monitor's right edge the control tip ends there ($tip)" \
  eval 'inside 1280 2560 "$tip" && read -r x _ w _ <<<"$tip" && [ $((x + w)) -eq 2560 ]'
# At the left monitor's right edge it stays on the left one.
rest_at $((1280 - win_w)) 150 "$fx" "$fy"
tip=$(tip_at 20)
check "at the left monitor's right edge the control tip stays on it ($tip)" \
  eval 'inside 0 1280 "$tip" && read -r x _ w _ <<<"$tip" && [ $((x + w)) -eq 1280 ]'

# The food tip: a food of the first category, 21 pixels right of the pointer and 1 below it.
read -r cx cy <<<"$(at category 0)"
rest_at 1700 150 "$cx" "$cy"
xdotool click 1
read -r lx ly <<<"$(at food 1)"
rest_at 1700 150 "$lx" "$ly"
read -r px py <<<"$(pointer)"
tip=$(tip_at 1)
check "the food tip shows beside the pointer on the right monitor ($tip; pointer $px $py)" \
  eval '[ -n "$tip" ] && [ "${tip%% *}" -eq $((px + 21)) ] && inside 1280 2560 "$tip"'
# With the food list at the right monitor's right edge (the window partly beyond it), the tip
# goes left of the pointer, inside the monitor.
rest_at $((2560 - lx - 12)) 150 "$lx" "$ly"
read -r px py <<<"$(pointer)"
tip=$(tip_at 1)
check "at the right monitor's right edge the food tip goes left of the pointer, inside it ($tip; pointer $px)" \
  eval 'inside 1280 2560 "$tip" && read -r x _ w _ <<<"$tip" && [ $((x + w)) -eq $((px - 21)) ]'
import -window root "$work/shot.png" && convert "$work/shot.png" -crop 1280x900+1280+0 +repage \
  "$artifacts/e2e-monitors-right-edge.png"
# The same at the left monitor's right edge: not onto the right one.
rest_at $((1280 - lx - 12)) 150 "$lx" "$ly"
read -r px py <<<"$(pointer)"
tip=$(tip_at 1)
check "at the left monitor's right edge the food tip stays on it ($tip; pointer $px)" \
  eval 'inside 0 1280 "$tip" && read -r x _ w _ <<<"$tip" && [ $((x + w)) -eq $((px - 21)) ]'

xdotool windowmove --sync "$main" 1700 150
xdotool windowfocus --sync "$main"
xdotool key Escape
check "Escape ends the program" wait_for_end 10 "$pid"
pid=""

# One monitor again, with a panel of 40 pixels along the bottom that the desktop keeps free: a
# tip that would reach into it shows above its control instead.
xrandr --delmonitor links >/dev/null
xrandr --delmonitor rechts >/dev/null
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 2560, 860"
(cd "$work" && ./minvaro) >"$work/out.log" 2>&1 &
pid=$!
await_window
main=$wid
rest_at 1700 400 "$fx" "$fy"
read -r px py <<<"$(pointer)"
tip=$(tip_at)
check "a tip that would reach into the panel shows above its control ($tip; pointer $px $py)" \
  eval 'inside 0 2560 "$tip" && read -r _ y _ h <<<"$tip" && [ $((y + h)) -lt "$py" ]'
xdotool key Escape
check "Escape ends the program" wait_for_end 10 "$pid"
pid=""
finish
