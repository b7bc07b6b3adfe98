#!/usr/bin/env bash
# minvaro --report FROM TO FILE.pdf [--rows], with no display: an A4 PDF whose text (pdftotext)
# holds the period's facts, each week with its days (and with --rows their rows) in order, the
# pages numbered; a period without a logged day says so; no path or folder name of the machine
# anywhere in it; never written over a data file; a file that cannot be written, dates that are
# no dates, and a command line that is not whole end with a status and a message on standard
# error; an existing file is replaced in one step, a link to it stays a link. The data folder is
# only looked at.
# Usage: report.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A session's own runtime folder, as a desktop gives one (else Qt says on standard error that
# it made one).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$work/mijn-dagboek"
mkdir "$data"
# Out of date order; days just outside the period (4 and 25 January); Latin-1 and UTF-8.
printf '[01/18/2027]\r\nTotaal=43.00\r\n\t"Pasta"\t25.00\r\n\t"Saus"\t15.00\r\n\t"2 x Appel"\t3.00\r\n' >"$data/minvaro.log"
printf '[01/04/2027]\r\nTotaal=10.00\r\n\t"Vooraf"\t10.00\r\n' >>"$data/minvaro.log"
printf '[01/06/2027]\r\nTotaal=35.30\r\n\t"Brood"\t20.00\r\n\t"Cr\xe8me fra\xeeche"\t15.30\r\n' >>"$data/minvaro.log"
printf '[01/10/2027]\r\nTotaal=45.10\r\n\t"Kipfilet"\t45.10\r\n' >>"$data/minvaro.log"
printf '[01/24/2027]\r\nTotaal=50.00\r\n\t"Friet"\t50.00\r\n' >>"$data/minvaro.log"
printf '[01/25/2027]\r\nTotaal=10.00\r\n\t"Daarna"\t10.00\r\n' >>"$data/minvaro.log"
printf 'date,weight_kg\n2027-01-01,85.0\n2027-01-06,84.0\n2027-01-24,83.0\n' >"$data/minvaro-gewicht.csv"
printf '[Gewicht]\nStreefgewicht=90.0\n[Budget]\n2027-01-18=45.00\n' >"$data/minvaro.ini"
printf '[Fruit]\n"Appel" 1.00\n' >"$data/minvaroDB.txt"
(cd "$data" && md5sum minvaro.log minvaro.ini minvaro-gewicht.csv minvaroDB.txt) >"$work/data.md5"
report() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" "$@"; }
# The PDF's text a line each, runs of white space one space.
text_of() { pdftotext -layout "$1" - | tr -s ' \f' ' ' | sed 's/^ //; s/ $//' | grep -v '^$'; }
# in_order FILE LINE...: each line stands in FILE, in that order.
in_order() {
  local file=$1 at=0 line n
  shift
  for line in "$@"; do
    n=$(tail -n +$((at + 1)) "$file" | grep -nF -m1 -- "$line" | cut -d: -f1)
    [ -n "$n" ] || { echo "  not found in order: $line"; return 1; }
    at=$((at + n))
  done
}

report --report 2027-01-06 2027-01-24 "$work/rapport.pdf" --rows >"$work/out" 2>"$work/err"
check "with --rows: status 0" [ $? -eq 0 ]
check "with --rows: nothing printed" eval '[ ! -s "$work/out" ] && [ ! -s "$work/err" ]'
check "a PDF" [ "$(head -c 5 "$work/rapport.pdf")" = "%PDF-" ]
pdfinfo "$work/rapport.pdf" >"$work/info"
check "A4" grep -q "^Page size: *595 x 842 pts (A4)" "$work/info"
check "titled by the program and the period" grep -q "^Title: *Minvaro: rapport 06-01-2027 t/m 24-01-2027$" "$work/info"
pages=$(sed -n 's/^Pages: *//p' "$work/info")
check "two pages" [ "$pages" = 2 ]
text_of "$work/rapport.pdf" >"$work/text"
check "the text, in order" in_order "$work/text" \
  "Minvaro: rapport" "wo 06-01-2027 t/m zo 24-01-2027" \
  "Periode wo 06-01-2027 t/m zo 24-01-2027 (19 dagen)" "Gelogde dagen 4 dagen van de 19 dagen" \
  "Gemiddeld per gelogde dag 43.35 punten (1084 kcal)" "Dagen boven het budget 2 dagen van de 4 gelogde dagen" \
  "Gewicht aan het begin (trend) 84,9 kg op wo 06-01-2027" "Gewicht aan het eind (trend) 84,7 kg op zo 24-01-2027" \
  "Verandering per week -0,07 kg" "Streefgewicht 90,0 kg" "Punten per dag" "Gewicht in kg" "pagina 1 van 2" \
  "Week 1: wo 06-01-2027 t/m zo 10-01-2027" "wo 06-01-2027 35.30 van 40" "Brood 20.00" "Crème fraîche 15.30" \
  "zo 10-01-2027 45.10 van 40 (5.10 te veel)" "Kipfilet 45.10" \
  "Totaal van de week 80.40 van 80 op 2 gelogde dagen, gemiddeld 40.20 per dag" \
  "Week 2: ma 11-01-2027 t/m zo 17-01-2027" "Geen dagen gelogd in deze week." \
  "Week 3: ma 18-01-2027 t/m zo 24-01-2027" "ma 18-01-2027 43.00 van 45" "Pasta 25.00" "2 x Appel 3.00" \
  "pagina 2 van 2"
check "the days outside the period are not in it" eval '! grep -qE "Vooraf|Daarna" "$work/text"'

report --report 2027-01-06 2027-01-24 "$work/kort.pdf" 2>"$work/err"
check "without --rows: status 0" [ $? -eq 0 ]
text_of "$work/kort.pdf" >"$work/text"
check "without --rows: the days and the weeks' totals" in_order "$work/text" \
  "wo 06-01-2027 35.30 van 40" "zo 10-01-2027 45.10 van 40 (5.10 te veel)" "Totaal van de week 80.40"
check "without --rows: no rows" eval '! grep -qE "Brood|Pasta" "$work/text"'

report --report 2027-01-11 2027-01-17 "$work/leeg.pdf" 2>"$work/err"
check "a period without a logged day: status 0" [ $? -eq 0 ]
check "a period without a logged day: says so" grep -qF "Geen dagen gelogd in deze periode." <(text_of "$work/leeg.pdf")
check "a period without a logged day: one page" grep -q "^Pages: *1$" <(pdfinfo "$work/leeg.pdf")

# Nothing of the machine: the data folder's path and name, the home folder, the work folder.
for pdf in rapport kort leeg; do
  f="$work/$pdf.pdf"
  for secret in "$work" "$(basename "$work")" mijn-dagboek "$HOME"; do
    check "$pdf.pdf: no '$secret' in its bytes" eval '! grep -qaF -- "$secret" "$f"'
    check "$pdf.pdf: no '$secret' in its text or properties" \
      eval '! { pdftotext -raw "$f" -; pdfinfo "$f"; } | grep -qF -- "$secret"'
  done
done

# Replaced in one step; a link to it stays a link.
echo oud >"$work/echt.pdf"
ln -s echt.pdf "$work/link.pdf"
report --report 2027-01-06 2027-01-24 "$work/link.pdf" 2>"$work/err"
check "into a link: status 0" [ $? -eq 0 ]
check "into a link: the file it names is the PDF" [ "$(head -c 5 "$work/echt.pdf")" = "%PDF-" ]
check "into a link: it stays a link" [ -L "$work/link.pdf" ]
check "no temporary file left" [ -z "$(compgen -G "$work/.*.minvaro-save-*")" ]

# The data folder's files are never written over, by any name.
ln -s minvaro.log "$data/log-link.pdf"
for target in "$data/minvaro.log" "$data/minvaro.ini" "$data/minvaroDB.txt" "$data/log-link.pdf" minvaro-gewicht.csv; do
  (cd "$data" && report --report 2027-01-06 2027-01-24 "$target" >"$work/out" 2>"$work/err")
  check "$target: status 1" [ $? -eq 1 ]
  check "$target: the message names it" \
    grep -qF "cannot write the report to $target: it is one of the data folder's files" "$work/err"
done
rm "$data/log-link.pdf"
check "the data files are as they were" eval '(cd "$data" && md5sum -c --quiet "$work/data.md5")'

for target in "$work/nergens/r.pdf" "$work" /dev/full; do
  report --report 2027-01-06 2027-01-24 "$target" >"$work/out" 2>"$work/err"
  check "$target, which cannot be written: status 1" [ $? -eq 1 ]
  check "$target, which cannot be written: the message names it" grep -qF "cannot write $target: " "$work/err"
done
check "a folder that is not there is not made" [ ! -e "$work/nergens" ]

# A command line that is not whole: status 2 and what is wrong.
bad=(
  "no date|--report 2027-02-30 2027-03-01 $work/x.pdf|FROM and TO are dates such as 2027-01-31"
  "not ISO|--report 31-01-2027 2027-03-01 $work/x.pdf|FROM and TO are dates such as 2027-01-31"
  "TO before FROM|--report 2027-03-01 2027-02-01 $work/x.pdf|TO (2027-02-01) is before FROM (2027-03-01)"
  "no file|--report 2027-01-01 2027-02-01|Option 'report' needs 3 values"
  "--rows alone|--rows|--rows goes with --report"
  "a word too many|--report 2027-01-01 2027-02-01 $work/x.pdf meer|Unexpected argument 'meer'"
)
for row in "${bad[@]}"; do
  IFS='|' read -r what args message <<<"$row"
  # shellcheck disable=SC2086
  report $args >"$work/out" 2>"$work/err"
  check "$what: status 2" [ $? -eq 2 ]
  check "$what: says what is wrong" grep -qF -- "$message" "$work/err"
done
check "none of them wrote a PDF" [ ! -e "$work/x.pdf" ]

# A log that cannot be read: said, and no PDF.
mkdir -p "$work/kapot/minvaro.log"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$work/kapot" \
  --report 2027-01-01 2027-01-31 "$work/kapot.pdf" >"$work/out" 2>"$work/err"
check "an unreadable log: status 1" [ $? -eq 1 ]
check "an unreadable log: said" grep -qF "cannot read the day log $work/kapot/minvaro.log" "$work/err"
check "an unreadable log: no PDF" [ ! -e "$work/kapot.pdf" ]

# Only looked at: no folder made for a data folder that is not there, and said so.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$work/geen/dagboek" \
  --report 2027-01-01 2027-01-31 "$work/geen.pdf" >"$work/out" 2>"$work/err"
check "no data folder: status 0" [ $? -eq 0 ]
check "no data folder: said on standard error" grep -qF "there is no day log in $work/geen/dagboek/" "$work/err"
check "no data folder: none made" [ ! -e "$work/geen" ]
check "no data folder: the report says it has no days" grep -qF "Geen dagen gelogd" <(text_of "$work/geen.pdf")

finish
