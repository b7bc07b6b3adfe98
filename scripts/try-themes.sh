#!/usr/bin/env bash
# Tries the program under a light and two dark desktop palettes, as a user sees it: Qt's own,
# qt6ct's "darker" colour scheme and the GTK theme Adwaita-dark (Qt's gtk3 platform theme). For
# each, on a diary of 8 weeks with a day over 40 points, weighings and a goal, it takes
# screenshots of the main window, the overview and the weight window into DIR (artifacts/themes
# by default) and prints the contrast of the link, the total and the charts' colours against the
# background they are drawn on, measured from the pixels (WCAG 2 ratios; 4.5:1 is the least for
# text). Needs the packages of `scripts/setup.sh desktops`. Not part of ./test.
# Usage: scripts/try-themes.sh [PROGRAM [DIR]]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/app/minvaro}
out=${2:-$root/artifacts/themes}
source "$root/tests/e2e/xvfb.sh"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null' EXIT

# A diary: 8 weeks up to today, most days logged, today over 40; weighings every third day.
diary() {
  local d=$1 i day t
  mkdir -p "$d"
  cp "$root/data/minvaroDB.txt" "$d/"
  : >"$d/minvaro.log"
  for i in $(seq 0 55); do
    [ $((i % 5)) -eq 4 ] && continue
    day=$(date -d "-$i days" +%m/%d/%Y)
    t=$(((i * 37) % 31 + 22))
    [ "$i" -eq 0 ] && t=45
    printf '[%s]\r\nTotaal=%d.00\r\n\t"Dagmenu"\t%d.00\r\n' "$day" "$t" "$t" >>"$d/minvaro.log"
  done
  printf 'date,weight_kg\n' >"$d/minvaro-gewicht.csv"
  for i in $(seq 55 -3 0); do
    printf '%s,%s\n' "$(date -d "-$i days" +%Y-%m-%d)" \
      "$(awk -v i="$i" 'BEGIN { printf "%.1f", 84 + i * 0.06 + ((i * 7) % 5) * 0.3 }')" >>"$d/minvaro-gewicht.csv"
  done
  printf '[Gewicht]\r\nLengte=180\r\nStreefgewicht=82.0\r\n' >"$d/minvaro.ini"
}

# measure PNG WIN_X WIN_Y WIN_W WIN_H TEMPLATE_W TEMPLATE_H NAME:X,Y,W,H(dialog units)...
measure() {
  python3 - "$@" <<'PY'
import collections, subprocess, sys
png = sys.argv[1]
wx, wy, ww, wh, tw, th = map(int, sys.argv[2:8])
data = subprocess.run(['/usr/bin/convert', png, 'ppm:-'], capture_output=True, check=True).stdout
head, size, _, pixels = data.split(b'\n', 3)
width = int(size.split()[0])
def lum(c):
    lin = lambda v: v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(c[0] / 255) + 0.7152 * lin(c[1] / 255) + 0.0722 * lin(c[2] / 255)
def ratio(a, b):
    la, lb = lum(a), lum(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)
for spec in sys.argv[8:]:
    name, box = spec.split(':')
    x, y, w, h = map(int, box.split(','))
    x0, y0 = wx + x * ww // tw, wy + y * wh // th
    x1, y1 = wx + (x + w) * ww // tw, wy + (y + h) * wh // th
    counts = collections.Counter()
    for py in range(y0, y1):
        row = pixels[3 * (py * width + x0):3 * (py * width + x1)]
        counts.update(tuple(row[i:i + 3]) for i in range(0, len(row), 3))
    back = counts.most_common(1)[0][0]
    if not name.startswith('chart'):
        ink = max(counts, key=lambda c: ratio(c, back))
        print(f'  {name:28} #{bytes(ink).hex()} on #{bytes(back).hex()}  {ratio(ink, back):5.2f}:1')
        continue
    # A chart's own colours are the ones drawn over many pixels; smoothed edges are few each.
    print(f'  {name} on #{bytes(back).hex()}:')
    for c, n in counts.most_common(12)[1:]:
        if n >= 150:
            print(f'    #{bytes(c).hex()} ({n:5d} pixels)  {ratio(c, back):5.2f}:1')
PY
}

geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }

try() { # try NAME ENV...
  local name=$1 wid pid
  shift
  start_xvfb || return 1
  diary "$work/$name"
  env "$@" "$program" --data-dir "$work/$name" >"$work/$name.out" 2>&1 &
  pid=$!
  wid=$(wait_for_window 20) || { echo "$name: no window"; cat "$work/$name.out"; kill "$pid"; return 1; }
  xdotool windowmove --sync "$wid" 20 20
  xdotool windowfocus --sync "$wid"
  sleep 0.8
  echo "$name"
  import -window root "$out/$name-main.png"
  # shellcheck disable=SC2046 # geometry prints four numbers
  measure "$out/$name-main.png" $(geometry "$wid") 301 316 "link:7,299,115,12" "total over 40:8,266,160,12"
  xdotool key ctrl+o
  local ov
  ov=$(wait_for_window 5 'Overzicht') && sleep 0.6
  import -window root "$out/$name-overview.png"
  # shellcheck disable=SC2046
  [ -n "$ov" ] && measure "$out/$name-overview.png" $(geometry "$ov") 475 254 "chart overview:8,27,278,158"
  xdotool key Escape
  sleep 0.4
  xdotool windowfocus --sync "$wid"
  xdotool key ctrl+g
  local wg
  wg=$(wait_for_window 5 'Gewicht') && sleep 0.6
  import -window root "$out/$name-weight.png"
  # shellcheck disable=SC2046
  [ -n "$wg" ] && measure "$out/$name-weight.png" $(geometry "$wg") 420 262 "chart weight:8,45,268,148"
  xdotool key Escape
  sleep 0.4
  xdotool windowfocus --sync "$wid"
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  kill "$XVFB_PID"
  XVFB_PID=""
}

mkdir -p "$work/qt6ct/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
  >"$work/qt6ct/qt6ct/qt6ct.conf"
try light QT_QPA_PLATFORM=xcb
try qt6ct-darker QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/qt6ct"
try adwaita-dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
echo "screenshots in $out"
