#!/usr/bin/env bash
# A portable copy of the real program in a folder named in Latin-1 ("caf\xe9", no UTF-8), under
# Xvfb with real input on a faked date: it shows its log's day (a food added and saved joins the
# day's row already in the log), F1 hands the desktop the help page beside it as a file URL
# that carries those bytes, and nothing is made anywhere else.
# Usage: latin1.sh PROGRAM
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ui.sh"

scratch_folder
folder="$work/caf"$'\xe9'
mkdir "$folder" "$work/home" "$work/bin"
cp "$program" "$folder/minvaro"
cp "$database" "$folder/minvaroDB.txt"
cp "$root/data/Minvaro.html" "$folder/Minvaro.html"
printf '[05/12/2002]\r\nTotaal=1.00\r\n\t"Appel"\t1.00\r\n' >"$folder/minvaro.log"
# The desktop's opener, as Qt finds it: it writes down what it was given.
printf '#!/bin/sh\nprintf "%%s|" "$@" > "%s/opened.part" && mv "%s/opened.part" "%s/opened"\n' \
  "$work" "$work" "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
start_xvfb || exit 1

bruin=$(food 0 2)
[ -n "$bruin" ] || { fail "the shipped food database lacks a food the run picks"; finish; }

(cd "$work" && at_date '2002-05-12 10:00:00' env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
   PATH="$work/bin:$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home" TZ=Europe/Amsterdam \
   "$folder/minvaro") >"$work/out.log" 2>&1 &
pid=$!
await_window

click category 0
click food 2
click add
click save
expected=$(day 2002-05-12 $'Appel\t1' "$bruin")
for _ in $(seq 100); do
  [ "$(logged_days "$folder/minvaro.log")" = "$expected" ] && break
  sleep 0.05
done
check "the log's day was shown: saved with its row and the one added" \
  [ "$(logged_days "$folder/minvaro.log")" = "$expected" ]

keys key F1
for _ in $(seq 200); do
  [ -f "$work/opened" ] && break
  sleep 0.05
done
check "F1: the help page beside the program, as a file URL" \
  [ "$(cat "$work/opened" 2>/dev/null)" = "file://$work/caf%E9/Minvaro.html|" ]

keys key Escape
check "Escape ends the program" wait_for_end 10 "$pid"
pid=""
check "nothing made in the user's data folder" [ -z "$(ls -A "$work/home")" ]
check "no other folder made" [ "$(cd "$work" && ls -A | LC_ALL=C sort | tr '\n' ' ')" = "bin caf"$'\xe9'" home opened out.log " ]
finish
