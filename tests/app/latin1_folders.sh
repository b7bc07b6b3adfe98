#!/usr/bin/env bash
# Folders named in Latin-1 ("caf\xe9", no UTF-8) with no display: minvaro --export-csv - prints
# the day log of such a folder named by --data-dir, and that of a portable copy of the program
# in such a folder; no other folder is made for it (Qt's text would have named one with U+FFFD).
# Usage: latin1_folders.sh PROGRAM
set -uo pipefail
program=$1
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$'[05/12/2002]\r\nTotaal=1.00\r\n\t"Appel"\t1.00\r\n'
csv=$'date,description,points\r\n2002-05-12,Appel,1.00\r\n'
mkdir "$work/home"
export_csv() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_DATA_HOME="$work/home" \
  "$@" --export-csv - >"$work/out" 2>"$work/err"; }
# The status was 0 and nothing was printed on standard error.
quiet_success() { [ "$1" -eq 0 ] && [ ! -s "$work/err" ]; }
# Only the named entries are in $work, and the data home is empty.
nothing_else() { [ "$(cd "$work" && ls -A | LC_ALL=C sort | tr '\n' ' ')" = "$* " ] && [ -z "$(ls -A "$work/home")" ]; }

chosen="$work/caf"$'\xe9'
mkdir "$chosen"
printf '%s' "$log" >"$chosen/minvaro.log"
export_csv "$program" --data-dir "$chosen"
check "--data-dir: status 0, nothing on standard error" quiet_success $?
check "--data-dir: that folder's day log" [ "$(cat "$work/out"; echo .)" = "$csv." ]
check "--data-dir: no other folder made" nothing_else caf$'\xe9' err home out
rm -r "$chosen"

portable="$work/draagbaar-caf"$'\xe9'
mkdir "$portable"
cp "$program" "$portable/minvaro"
printf '%s' "$log" >"$portable/minvaro.log"
export_csv "$portable/minvaro"
check "portable: status 0, nothing on standard error" quiet_success $?
check "portable: the day log beside the program" [ "$(cat "$work/out"; echo .)" = "$csv." ]
check "portable: nothing made in the user's data folder" nothing_else draagbaar-caf$'\xe9' err home out
finish
