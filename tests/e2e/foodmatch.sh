#!/usr/bin/env bash
# Finding a food as you type, with the real program under Xvfb, the shipped food database and
# real keys: each text lists the food meant first ("thee", "halfvolle melk", "bier glas", "appel",
# "musli", "creme"), Down and Return add it, "+" right after makes it two, Escape goes back to the
# field to type the next one over the last; the food list shows points beside its foods. The log
# on disk is checked through the program's export; a screenshot of the matches goes to artifacts/.
# Usage: foodmatch.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_program
: >"$work/minvaro.log"
start_xvfb || exit 1
mkdir -p "$artifacts"

# The first food of the shipped database whose description starts with TEXT, as food() prints it.
starting() {
  LC_ALL=C awk -v text="$1" '
    { sub(/\r$/, ""); line = $0; sub(/^ +/, "", line) }
    substr(line, 1, 1) == "[" { c++; next }
    {
      q = 0
      for (i = length(line); i > 0; i--) if (substr(line, i, 1) == "\"") { q = i; break }
      desc = substr(line, 1, q - 1); gsub(/"/, "", desc)
      if (q == 0 || length(desc) < 3 || c == 0) next
      pts = substr(line, q + 1); gsub(/"/, "", pts)
      if (index(desc, text) == 1) { printf "%s\t%s\n", desc, pts + 0; exit }
    }' "$database"
}

# Pixels of the food list's right edge (where the points stand) that differ from its background.
inked_at_the_right() {
  local x y w h
  read -r x y w h <<<"${control[food]}"
  local px=$(((x + w) * win_w / dialog_w - 45)) py=$((y * win_h / dialog_h + 2))
  local ph=$((h * win_h / dialog_h - 4))
  /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null
  /usr/bin/convert "$work/shot.png" -crop "30x${ph}+${px}+${py}" +repage -colorspace gray txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 && $3 + 0 < 128 { n++ } END { print n + 0 }'
}

start_at '2002-05-12 10:00:00'

click category 0
check "the food list shows points beside its foods" [ "$(inked_at_the_right)" -gt 50 ]

# The first text: a click into the field; every next one: Escape from the food list, and typed
# over the last.
rows=()
first=yes
for pair in "thee|Thee, zonder suiker" "halfvolle melk|Halfvolle melk, 1 glas" "bier glas|Bier, 1 glas" \
  "appel|Appel, 1 middelgroot" "musli|M$(printf '\xc3\xbc')sli, 1 kom" "creme|Cr$(printf '\xc3\xa8')me fra"; do
  text=${pair%%|*}
  meant=$(starting "${pair#*|}")
  [ -n "$meant" ] || { fail "the shipped food database has no ${pair#*|}"; finish; }
  if [ "$first" = yes ]; then
    click search
    first=no
  else
    keys key Escape
  fi
  keys type --delay 40 "$text"
  if [ "$text" = appel ]; then
    /usr/bin/import -window "$wid" "$artifacts/main-window-gevonden.png" 2>/dev/null &&
      pass "screenshot in $artifacts/main-window-gevonden.png"
    check "the matches show their points too" [ "$(inked_at_the_right)" -gt 50 ]
  fi
  keys key Down
  keys key Return
  rows+=("$meant")
  if [ "$text" = thee ]; then
    # Right after the add, "+" makes it two: the new row is the selected one.
    keys key plus
    rows[0]="2 x ${meant%%$'\t'*}	$(LC_ALL=C awk -v p="${meant##*$'\t'}" 'BEGIN { print 2 * p }')"
  fi
done
click save
expect_log "each text adds the food meant, with Down and Return; \"+\" right after makes two" \
  < <(day 2002-05-12 "${rows[@]}")

# Escape: back to the field, then the field emptied, then the program ended.
click food 0
keys key Escape
keys key Escape
check "two Escapes leave the program open" kill -0 "$pid"
keys key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
check "the third Escape ends it" bash -c "! kill -0 $pid 2>/dev/null"
pid=""
finish
