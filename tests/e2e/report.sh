#!/usr/bin/env bash
# The report for a dietitian with the real program under Xvfb and real input, on a 20-year log
# with weighings and a budget: Ctrl+O, Ctrl+P in the overview (its 8 weeks), "Met alle regels"
# (Alt+R), "PDF bewaren..." (Alt+P) and a path typed into the desktop's file dialog. The PDF's text
# (pdftotext) holds every logged day of the 8 weeks with its total and rows, in order, the
# average and the weights; its first page, as a picture, shows both charts (red and blue bars,
# the weighings' dots); and --report for the same days gives the same text. The first page goes
# to artifacts/report-page1.png.
# Usage: report.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
database="$root/data/minvaroDB.txt"
artifacts=${MINVARO_ARTIFACTS:-$root/artifacts}
source "$here/xvfb.sh"
source "$root/tests/support/checks.sh"
source "$here/ui.sh"

scratch_folder
cp "$program" "$work/minvaro"
cp "$database" "$work/minvaroDB.txt"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# 20 years up to Sunday 12 May 2002, a day in nine not logged, two to five rows a day; a weighing
# every other day, going down; the budget 45 from 1 April 2002.
seq 7304 -1 0 | awk '{print "12:00 2002-05-12 -" $1 " days"}' | date -f - +%m/%d/%Y >"$work/days.txt"
awk 'BEGIN { n = split("Brood, volkoren|Kaas 48+|Appel|Cr\xc3\xa8me fra\xc3\xaeche|Kipfilet, 100 g", food, "|") }
  NR % 9 == 4 { next }
  {
    rows = 2 + NR % 4; total = 0
    for (i = 0; i < rows; i++) { p[i] = (NR * 7 + i * 3) % 12 + 6.25; total += p[i] }
    printf "[%s]\r\nTotaal=%.2f\r\n", $0, total
    for (i = 0; i < rows; i++) printf "\t\"%s\"\t%.2f\r\n", food[(NR + i) % n + 1], p[i]
  }' "$work/days.txt" >"$work/minvaro.log"
{
  echo "date,weight_kg"
  awk 'NR % 2 == 0 { split($0, d, "/"); printf "%s-%s-%s,%.1f\n", d[3], d[1], d[2], 100 - NR / 400 + NR % 7 / 3 }' "$work/days.txt"
} >"$work/minvaro-gewicht.csv"
printf '[Gewicht]\nStreefgewicht=75.0\n[Budget]\n2002-04-01=45.00\n' >"$work/minvaro.ini"
# The period's logged days and rows, as the report writes them, in order: "18-03-2002 12.75 van 40", then
# "Appel 4.25" and so on.
awk -F'\t' -v RS='\r\n' '
  /^\[/ { split(substr($0, 2, 10), d, "/"); n = (d[3] d[1] d[2]) + 0; keep = (n >= 20020318 && n <= 20020512)
          date = d[2] "-" d[1] "-" d[3]; next }
  /^Totaal=/ { if (keep) printf "%s %s van %d\n", date, substr($0, 8), (n >= 20020401 ? 45 : 40); next }
  keep && NF >= 3 { gsub(/"/, "", $2); printf "%s %s\n", $2, $3 }' "$work/minvaro.log" >"$work/expected"
check "the fixture has days and rows in the period" [ "$(wc -l <"$work/expected")" -gt 150 ]
# The PDF's text a line each, runs of white space one space.
text_of() { pdftotext -layout "$1" - | tr -s ' \f' ' ' | sed 's/^ //; s/ $//' | grep -v '^$'; }
# in_order FILE EXPECTED: each line of EXPECTED stands in a line of FILE, in that order.
in_order() {
  awk 'NR == FNR { want[++n] = $0; next }
       i < n && index($0, want[i + 1]) { i++ }
       END { if (i < n) { print "  not found in order: " want[i + 1]; exit 1 } }' "$2" "$1"
}

start_xvfb || exit 1
mkdir -p "$artifacts"
(cd "$work" && TZ=Europe/Amsterdam at_date '2002-05-12 10:00:00' ./minvaro) >"$work/out.log" 2>&1 &
pid=$!
await_window

keys key ctrl+o
if overview=$(wait_for_window 10 Overzicht); then
  pass "Ctrl+O opens the overview"
  xdotool windowfocus --sync "$overview" 2>/dev/null
  keys key ctrl+p
  if report=$(wait_for_window 10 Rapport); then
    pass "Ctrl+P in the overview opens Rapport"
    xdotool windowfocus --sync "$report" 2>/dev/null
    keys key alt+r
    keys key alt+p
    if chooser=$(wait_for_window 10 "Rapport bewaren als PDF"); then
      pass "PDF bewaren... opens the file dialog"
      xdotool windowfocus --sync "$chooser" 2>/dev/null
      keys key ctrl+a
      keys type --delay 20 "$work/rapport.pdf"
      keys key Return
      for _ in $(seq 100); do [ -s "$work/rapport.pdf" ] && break; sleep 0.1; done
      check "the PDF is written where the file dialog said" [ "$(head -c 5 "$work/rapport.pdf" 2>/dev/null)" = "%PDF-" ]
    else
      fail "PDF bewaren... opens the file dialog"
    fi
    xdotool windowfocus --sync "$report" 2>/dev/null
    keys key Escape
    sleep 0.3
  else
    fail "Ctrl+P in the overview opens Rapport"
  fi
  xdotool windowfocus --sync "$overview" 2>/dev/null
  keys key Escape
  sleep 0.3
else
  fail "Ctrl+O opens the overview"
fi
xdotool windowfocus --sync "$wid"
keys key Escape
wait_for_end 10 "$pid"
check "Escape ends the program" [ $? -eq 0 ]
pid=""

if [ -s "$work/rapport.pdf" ]; then
  text_of "$work/rapport.pdf" >"$work/text"
  check "the report is of the overview's 8 weeks" grep -qxF "ma 18-03-2002 t/m zo 12-05-2002" "$work/text"
  check "every logged day of the period with its total and rows, in order" in_order "$work/text" "$work/expected"
  check "the average per logged day" grep -qE "^Gemiddeld per gelogde dag [0-9]+\.[0-9]{2} punten \([0-9]+ kcal\)$" "$work/text"
  check "the weight trend at the start and the end" \
    eval 'grep -q "^Gewicht aan het begin (trend) [0-9]*,[0-9] kg op " "$work/text" && grep -q "^Gewicht aan het eind (trend) " "$work/text"'
  check "the pages are numbered" grep -qE "pagina 1 van [0-9]+$" "$work/text"

  # The first page as a picture: the points chart with bars under and over the budget, the
  # weight chart with its dots.
  pdftoppm -r 60 -png -f 1 -l 1 "$work/rapport.pdf" "$work/page"
  cp "$work/page-1.png" "$artifacts/report-page1.png" && pass "the first page in $artifacts/report-page1.png"
  # In the page's colours for paper: the bars' blue and the red over the budget.
  colours_in() { # the top and the bottom of a band of the page, in percent of its height
    /usr/bin/convert "$work/page-1.png" -gravity north -crop "100%x$(($2 - $1))%+0+$(($1 * $(identify -format %h       "$work/page-1.png") / 100))" +repage -format %c histogram:info:- 2>/dev/null
  }
  count() { awk -v c="$1" 'index($0, c) { s += $1 } END { print s + 0 }'; }
  points=$(colours_in 28 62)
  weight=$(colours_in 66 94)
  check "the first page shows the points chart's bars under the budget (blue)" [ "$(count '#4271AA' <<<"$points")" -gt 1000 ]
  check "and over it (red)" [ "$(count '#D20000' <<<"$points")" -gt 200 ]
  check "and the weight chart's dots" [ "$(count "#4271AA" <<<"$weight")" -gt 20 ]

  # The command line gives the same text for the same days.
  (cd "$work" && TZ=Europe/Amsterdam at_date '2002-05-12 10:00:00' \
    env -u DISPLAY ./minvaro --report 2002-03-18 2002-05-12 "$work/cli.pdf" --rows) 2>"$work/err"
  check "--report: status 0" [ $? -eq 0 ]
  check "--report gives the same text" cmp -s <(pdftotext "$work/rapport.pdf" -) <(pdftotext "$work/cli.pdf" -)
fi
finish
