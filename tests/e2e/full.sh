#!/usr/bin/env bash
# A day with the real program under Xvfb, driven by real mouse and keyboard input, on a fixed
# date: the shipped food database and an empty log. Foods are picked with the mouse, added with
# the button and by double-click, one is removed, the day is saved, a day forward and back, a
# search with Enter, a height and weight, and Escape. The log on disk is compared byte for byte
# with what the picked lines of the food database make, after each step that writes it.
# A screenshot of the window before Escape goes to artifacts/e2e-main-window.png.
# Usage: full.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
database="$root/data/minvaroDB.txt"
artifacts=${MINVARO_ARTIFACTS:-$root/artifacts}
source "$here/xvfb.sh"
source "$root/tests/support/checks.sh"

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
  kill "$XVFB_PID" 2>/dev/null || true
}
cp "$program" "$work/minvaro"
cp "$database" "$work/minvaroDB.txt"
: >"$work/minvaro.log"
start_xvfb || exit 1
trap cleanup EXIT

# --- What the picked foods must look like in the log -------------------------------------------

# Food number FOOD of category CAT (both from 0) of the shipped database, as "description<TAB>points":
# the database's own rules for what counts as a category and a food.
food() {
  LC_ALL=C awk -v want_c="$1" -v want_f="$2" '
    { sub(/\r$/, ""); line = $0; sub(/^ +/, "", line) }
    substr(line, 1, 1) == "[" { c++; f = 0; next }
    {
      q = 0
      for (i = length(line); i > 0; i--) if (substr(line, i, 1) == "\"") { q = i; break }
      desc = substr(line, 1, q - 1); gsub(/"/, "", desc)
      if (q == 0 || length(desc) < 3 || c == 0) next
      pts = substr(line, q + 1); gsub(/"/, "", pts)
      if (c - 1 == want_c && f == want_f) { printf "%s\t%s\n", desc, pts + 0; exit }
      f++
    }' "$database"
}
# The Nth food (from 1) whose description holds TEXT, in catalogue order, as food() prints it.
nth_match() {
  LC_ALL=C awk -v text="$1" -v n="$2" '
    { sub(/\r$/, ""); line = $0; sub(/^ +/, "", line) }
    substr(line, 1, 1) == "[" { c++; next }
    {
      q = 0
      for (i = length(line); i > 0; i--) if (substr(line, i, 1) == "\"") { q = i; break }
      desc = substr(line, 1, q - 1); gsub(/"/, "", desc)
      if (q == 0 || length(desc) < 3 || c == 0) next
      pts = substr(line, q + 1); gsub(/"/, "", pts)
      if (index(toupper(desc), toupper(text)) && --n == 0) { printf "%s\t%s\n", desc, pts + 0; exit }
    }' "$database"
}
# A section: header, the total as the sum of the rows' two-decimal texts, one line per row.
section() {
  local key=$1
  shift
  printf '[%s]\r\n' "$key"
  printf '%s\n' "$@" | LC_ALL=C awk -F'\t' '
    NF { row[++n] = $1; p = sprintf("%.2f", $2); pts[n] = p; sum += p }
    END {
      printf "Totaal=%.2f\r\n", sum
      for (i = 1; i <= n; i++) printf "\t\"%s\"\t%s\r\n", row[i], pts[i]
    }'
}

bruin=$(food 0 2)      # picked and added with the button
beschuit=$(food 0 0)   # added by double-click, later removed
halvarine=$(food 1 5)  # another category, added with the button
ananas=$(food 6 3)     # on the next day
appel=$(nth_match appel 2)  # the second press of Enter in the search
for row in "$bruin" "$beschuit" "$halvarine" "$ananas" "$appel"; do
  [ -n "$row" ] || { fail "the shipped food database lacks a food the run picks"; finish; }
done

# Waits up to 10 s for the log to hold exactly the expected bytes; shows both when it does not.
expect_log() {
  local what=$1 expected="$work/expected"
  cat >"$expected"
  for _ in $(seq 200); do
    cmp -s "$expected" "$work/minvaro.log" && { pass "$what"; return; }
    sleep 0.05
  done
  fail "$what: the log differs"
  echo "expected:"; od -c "$expected" | head -30
  echo "found:"; od -c "$work/minvaro.log" | head -30
}

# --- Where the controls are ---------------------------------------------------------------------

# Control rectangles of the main dialog in dialog units (x y width height), as the template has
# them; the window's own size gives the scale, whatever the font's base units came out as.
declare -A control=(
  [category]="7 7 135 111" [food]="147 7 147 111" [add]="185 121 30 14" [remove]="233 121 30 14"
  [days]="7 138 287 91" [save]="191 295 50 14" [height]="45 239 40 12" [weight]="135 239 40 12"
  [forward]="280 263 10 10" [back]="280 279 10 9" [search]="7 122 89 12"
)
dialog_w=301
dialog_h=316
# A list's rows are 13 pixels high (DejaVu Sans 8 pt) and start below its 1-pixel frame; in the
# day list, below the column headers too, 18 pixels from its top. Measured on a screenshot.
row_h=13

# Prints the window coordinates of the centre of a control, or of its row N when given.
at() {
  local x y w h
  read -r x y w h <<<"${control[$1]}"
  local px=$(((2 * x + w) * win_w / (2 * dialog_w)))
  local py=$(((2 * y + h) * win_h / (2 * dialog_h)))
  if [ $# -ge 2 ]; then
    local top=$((y * win_h / dialog_h + 1))
    [ "$1" = days ] && top=$((top + 17))
    py=$((top + $2 * row_h + row_h / 2))
  fi
  echo "$px $py"
}
# Moves the pointer there and clicks; a pause lets the program handle it, and keeps two clicks
# in a row from being taken for a double-click.
click() {
  # shellcheck disable=SC2046 # at prints x and y
  xdotool mousemove --window "$wid" $(at "$@") click 1
  sleep 0.3
}
double_click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $(at "$@") click --repeat 2 --delay 60 1
  sleep 0.3
}
keys() {
  xdotool "$@"
  sleep 0.2
}

# --- The run ------------------------------------------------------------------------------------

# A Dutch user's settings, where the decimal point is a comma: the log must still say "3.28".
locale=C.UTF-8
locale -a 2>/dev/null | grep -qi '^nl_NL\.utf-\?8$' && locale=nl_NL.UTF-8
# faketime preloads itself, which ASan would otherwise refuse in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
(cd "$work" && LC_ALL=$locale TZ=Europe/Amsterdam exec faketime '2002-05-12 10:00:00' ./minvaro) \
  >"$work/out.log" 2>&1 &
pid=$!
if ! wid=$(wait_for_window 30); then
  fail "the window did not show"
  cat "$work/out.log"
  finish
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_w=$WIDTH
win_h=$HEIGHT
xdotool windowfocus --sync "$wid"
sleep 0.3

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
expect_log "Opslaan writes the day's rows" < <(section 05/12/2002 "$bruin" "$halvarine")

# 13 May: leaving 12 May saves it again unchanged, and 13 May, only looked at, is not written.
# Every save renames a new file over the log, so the log's inode shows that the save ran.
inode=$(stat -c %i "$work/minvaro.log")
click forward
for _ in $(seq 200); do
  [ "$(stat -c %i "$work/minvaro.log")" != "$inode" ] && break
  sleep 0.05
done
[ "$(stat -c %i "$work/minvaro.log")" != "$inode" ] || fail "a day forward saves the day it leaves"
expect_log "a day forward keeps the log as it was" < <(section 05/12/2002 "$bruin" "$halvarine")
click category 6
double_click food 3
click back
expect_log "a day back saves 13 May after 12 May" \
  < <(section 05/12/2002 "$bruin" "$halvarine"; section 05/13/2002 "$ananas")

# Back on 12 May: search with Enter, twice, and add what the second press found.
click search
keys type --delay 40 appel
keys key Return
keys key Return
click add

# The BMI fields take typed digits.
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
  < <(section 05/12/2002 "$bruin" "$halvarine" "$appel"; section 05/13/2002 "$ananas")

leftovers=$(cd "$work" && ls -A | grep -v -x -e minvaro -e minvaroDB.txt -e minvaro.log -e out.log -e expected -e import.err)
if [ -z "$leftovers" ]; then pass "no other file beside the log"; else fail "files left beside the log: $leftovers"; fi
# Qt's note about a missing runtime directory is harmless; anything else the program printed is not.
noise=$(grep -v -e '^QStandardPaths: XDG_RUNTIME_DIR' "$work/out.log")
if [ -z "$noise" ]; then pass "the program printed nothing"; else fail "the program printed: $noise"; fi
finish
