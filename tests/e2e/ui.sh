# shellcheck shell=bash
# Shared by the end-to-end scripts: what picked foods look like in the log, where the main
# window's controls are, and the mouse and keyboard on them, with the X server (xvfb.sh) and the
# checks (checks.sh). Sourced; it sets root (the project), database (the shipped food database,
# unless set before: set it to the one the program runs on) and artifacts (where screenshots go).
# Call use_window WID before acting on the window.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
database=${database:-$root/data/minvaroDB.txt}
artifacts=${MINVARO_ARTIFACTS:-$root/artifacts}
declare -F start_xvfb >/dev/null || source "$root/tests/e2e/xvfb.sh"
declare -F check >/dev/null || source "$root/tests/support/checks.sh"

# A scratch folder in $work; when the script ends, the program it started ($pid), the X server and
# the folder go.
scratch_folder() {
  work=$(mktemp -d)
  pid=""
  trap end_scratch EXIT
}
# The same, holding the program ($program) beside the food database ($database).
scratch_program() {
  scratch_folder
  cp "$program" "$work/minvaro"
  cp "$database" "$work/minvaroDB.txt"
}
# The same with a food database of its own there, the bytes of $1 (printf's format).
scratch_program_with() {
  scratch_folder
  database="$work/minvaroDB.txt"
  cp "$program" "$work/minvaro"
  # shellcheck disable=SC2059 # the format is the database
  printf "$1" >"$database"
}
end_scratch() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}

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
# A section of a log for a run to start from: header, the total as the sum of the rows'
# two-decimal texts, one line per row.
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

# Control rectangles of the main dialog in dialog units (x y width height), as the template has
# them; the window's own size gives the scale, whatever the font's base units came out as.
declare -A control=(
  [category]="7 7 135 111" [food]="147 7 147 111" [add]="185 121 30 14" [remove]="233 121 30 14"
  [days]="7 138 287 91" [save]="191 295 50 14" [height]="45 239 40 12" [weight]="135 239 40 12"
  [forward]="280 263 10 10" [back]="280 279 10 9" [search]="7 122 89 12" [total]="10 268 160 8"
)
dialog_w=301
dialog_h=316
# A list's rows are one line of the window's font high and start below its 1-pixel frame; in the
# day list, below the column headers too, whose height is a line and 4 pixels (18 pixels from its
# top at 13-pixel lines, measured on a screenshot). The line is the window's base height: 8
# vertical dialog units, from the window's own size (use_window).
row_h=13

# Prints the window coordinates of the centre of a control, or of its row N when given.
at() {
  local x y w h
  read -r x y w h <<<"${control[$1]}"
  local px=$(((2 * x + w) * win_w / (2 * dialog_w)))
  local py=$(((2 * y + h) * win_h / (2 * dialog_h)))
  if [ $# -ge 2 ]; then
    local top=$((y * win_h / dialog_h + 1))
    [ "$1" = days ] && top=$((top + row_h + 4))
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

# Takes the main window WID as the one the helpers act on, and gives it the focus.
use_window() {
  wid=$1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_w=$WIDTH
  win_h=$HEIGHT
  row_h=$(((8 * win_h + dialog_h / 2) / dialog_h))
  xdotool windowfocus --sync "$wid"
}

# The program started by the caller (its output in $work/out.log) shows its window within 30 s,
# and the helpers act on it from then on; otherwise the run fails and ends there.
await_window() {
  local id
  if ! id=$(wait_for_window 30); then
    fail "the window did not show"
    cat "$work/out.log"
    finish
  fi
  use_window "$id"
  sleep 0.3
}

# Waits up to 10 s for $work/minvaro.log to hold exactly the bytes on standard input; shows both
# when it does not.
# The days a day log holds, as the program itself reads them: its CSV export ("2002-05-12,Appel,
# 0.50" a row), without the header and the CRs. Of the scratch folder's log, or of the log FILE
# (an unsaved-rows file too, which is a day log of its own).
logged_days() {
  local file=${1:-} folder=$work
  if [ -n "$file" ]; then
    folder=$(mktemp -d)
    cp "$file" "$folder/minvaro.log" 2>/dev/null || { rm -rf "$folder"; return 1; }
  fi
  "$program" --data-dir "$folder" --export-csv - 2>/dev/null | tail -n +2 | tr -d '\r'
  [ -n "$file" ] && rm -rf "$folder"
  return 0
}
# A day's rows as the export writes them: DATE (ISO, 2002-05-12), then the rows as food() prints
# them ("description<TAB>points"). A description the export quotes (a comma, a quote, a leading
# sign a spreadsheet would compute) is quoted alike.
day() {
  local date=$1
  shift
  printf '%s\n' "$@" | LC_ALL=C awk -F'\t' -v date="$date" '
    NF {
      d = $1
      formula = d ~ /^[-=+@]/
      if (formula || d ~ /[,"]/) { gsub(/"/, "\"\"", d); d = "\"" (formula ? "\047" : "") d "\"" }
      printf "%s,%s,%.2f\n", date, d, $2
    }'
}
# The window of a copy other than the window $1, within 30 s.
other_window() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null | grep -v -x "$1" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
# Whether the day log FILE holds exactly 12 May 2002 with these rows (as food() prints them).
holds() {
  local file=$1
  shift
  [ -f "$file" ] && [ "$(logged_days "$file")" = "$(day 2002-05-12 "$@")" ]
}
# Waits until the log holds exactly the days read from standard input (day() lines, in date
# order), as the program's export reads it.
expect_log() {
  local what=$1 expected found
  expected=$(cat)
  for _ in $(seq 100); do
    found=$(logged_days)
    [ "$found" = "$expected" ] && { pass "$what"; return; }
    sleep 0.05
  done
  fail "$what: the log differs"
  echo "expected:"; printf '%s\n' "$expected" | head -30
  echo "found:"; printf '%s\n' "$found" | head -30
}
# Waits up to 5 s for the file $2 of the scratch folder to hold exactly the bytes of $3 (printf's
# format).
expect_file() {
  local what=$1 file="$work/$2" expected="$work/expected-$2"
  # shellcheck disable=SC2059 # the format is the expected file
  printf "$3" >"$expected"
  for _ in $(seq 100); do
    cmp -s "$expected" "$file" && { pass "$what"; return; }
    sleep 0.05
  done
  fail "$what: $2 differs"
  od -c "$file" 2>&1 | head -20
}
# Starts the program in the scratch folder on DATE (YYYY-MM-DD) in Amsterdam's time and waits for
# its window.
start_at() {
  (cd "$work" && TZ=Europe/Amsterdam at_date "$1" ./minvaro) >"$work/out.log" 2>&1 &
  pid=$!
  await_window
}
# How many clearly red pixels the total's label shows.
red_in_total() {
  local x y w h
  read -r x y w h <<<"${control[total]}"
  local px=$((x * win_w / dialog_w)) py=$((y * win_h / dialog_h))
  local pw=$((w * win_w / dialog_w)) ph=$((h * win_h / dialog_h + 2))
  /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null
  /usr/bin/convert "$work/shot.png" -crop "${pw}x${ph}+${px}+${py}" +repage txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { r = $3 + 0; g = $4 + 0; b = $5 + 0; if (r > 150 && g < 80 && b < 80) n++ } END { print n + 0 }'
}
