#!/usr/bin/env bash
# minvaro --export-csv FILE, with no display: the whole day log as CSV in date order, on standard
# output for "-" or into FILE (a link to it stays a link); a log that cannot be read or a file
# that cannot be written ends with status 1 and a message on standard error.
# Usage: export_csv.sh PROGRAM
set -uo pipefail
program=$1
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"
printf '[05/13/2002]\r\nTotaal=3.50\r\n\t"Kaas, belegen"\t2.00\r\n\t"Cr\xe8me"\t1.50\r\n[05/12/2002]\r\nTotaal=1.00\r\n\t"Appel"\t1.00\r\n' >"$data/minvaro.log"
printf 'date,description,points\r\n2002-05-12,Appel,1.00\r\n2002-05-13,"Kaas, belegen",2.00\r\n2002-05-13,Cr\xc3\xa8me,1.50\r\n' >"$work/expected"
export_csv() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --export-csv "$@"; }

export_csv - >"$work/out" 2>"$work/err"
check "to standard output: status 0" [ $? -eq 0 ]
check "to standard output: the CSV's exact bytes" cmp -s "$work/expected" "$work/out"
check "to standard output: nothing on standard error" [ ! -s "$work/err" ]

echo old >"$work/real.csv"
ln -s real.csv "$work/link.csv"
export_csv "$work/link.csv" >"$work/out" 2>"$work/err"
check "into a file: status 0, nothing printed" [ $? -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]
check "into a file: the CSV's exact bytes" cmp -s "$work/expected" "$work/real.csv"
check "into a file: a link to it stays a link" [ -L "$work/link.csv" ]

export_csv "$work/nowhere/x.csv" >"$work/out" 2>"$work/err"
check "a file that cannot be written: status 1" [ $? -eq 1 ]
check "a file that cannot be written: a message that names it" grep -q "$work/nowhere/x.csv" "$work/err"

rm "$data/minvaro.log"
mkdir "$data/minvaro.log"
export_csv - >"$work/out" 2>"$work/err"
check "a log that cannot be read: status 1" [ $? -eq 1 ]
check "a log that cannot be read: no CSV" [ ! -s "$work/out" ]
check "a log that cannot be read: a message" grep -q "cannot read the day log" "$work/err"
finish
