#!/usr/bin/env bash
# minvaro --export-csv FILE, with no display: the whole day log as CSV in date order, on standard
# output for "-" or into FILE (a link to it stays a link; a device or a pipe is written into);
# never over one of the data folder's files; a log that cannot be read or a file that cannot be
# written ends with status 1 and a message on standard error. The data folder is only looked
# at: nothing is made or copied there. A file replaced as root keeps its owner; a normal user
# cannot take another user's file over.
# Usage: export_csv.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"
printf '[05/13/2002]\r\nTotaal=3.50\r\n\t"Kaas, belegen"\t2.00\r\n\t"Cr\xe8me"\t1.50\r\n[05/12/2002]\r\nTotaal=1.00\r\n\t"Appel"\t1.00\r\n' >"$data/minvaro.log"
printf '[Fruit]\n"Appel" 1.00\n' >"$data/minvaroDB.txt"
cp "$data/minvaro.log" "$work/log-before"
cp "$data/minvaroDB.txt" "$work/db-before"
printf 'date,description,points\r\n2002-05-12,Appel,1.00\r\n2002-05-13,"Kaas, belegen",2.00\r\n2002-05-13,Cr\xc3\xa8me,1.50\r\n' >"$work/expected"
export_csv() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --export-csv "$@"; }

export_csv - >"$work/out" 2>"$work/err"
check "to standard output: status 0" [ $? -eq 0 ]
check "to standard output: the CSV's exact bytes" cmp -s "$work/expected" "$work/out"
check "to standard output: nothing on standard error" [ ! -s "$work/err" ]

echo old >"$work/real.csv"
ln -s real.csv "$work/link.csv"
export_csv "$work/link.csv" >"$work/out" 2>"$work/err"
status=$?
check "into a file: status 0" [ $status -eq 0 ]
check "into a file: nothing printed" eval '[ ! -s "$work/out" ] && [ ! -s "$work/err" ]'
check "into a file: the CSV's exact bytes" cmp -s "$work/expected" "$work/real.csv"
check "into a file: a link to it stays a link" [ -L "$work/link.csv" ]

# What cannot be renamed over is written into; its own error is the one told.
export_csv /dev/stdout 2>"$work/err" | cat >"$work/out"
check "into /dev/stdout, a pipe: the CSV's exact bytes" cmp -s "$work/expected" "$work/out"
check "into /dev/stdout, a pipe: nothing on standard error" [ ! -s "$work/err" ]
mkfifo "$work/pipe"
timeout 10 cat "$work/pipe" >"$work/out" &  # ends even when nothing is written into the pipe
reader=$!
export_csv "$work/pipe" 2>"$work/err"
check "into a named pipe: status 0" [ $? -eq 0 ]
wait "$reader"
check "into a named pipe: the CSV's exact bytes" cmp -s "$work/expected" "$work/out"
for target in /dev/full "$work/nowhere/x.csv" "$work"; do
  export_csv "$target" >"$work/out" 2>"$work/err"
  check "$target, which cannot be written: status 1" [ $? -eq 1 ]
  check "$target, which cannot be written: a message that names it" grep -qF "cannot write $target: " "$work/err"
done
check "/dev/full: its own error" grep -q "No space left on device" <(export_csv /dev/full 2>&1)
check "a folder: refused as one" grep -q "Is a directory" <(export_csv "$work" 2>&1)
check "a folder: no temporary file beside it" [ -z "$(compgen -G "$(dirname "$work")/.$(basename "$work").minvaro-save-*")" ]

# The data folder's files, under any name: the refusal names the target, and nothing is written.
ln -s data "$work/data-link"
ln -s minvaro.log "$data/log-link.csv"
ln "$data/minvaro.log" "$work/hard-link.csv"
ln -s minvaro-gewicht.csv "$data/weights-link.csv"
refused=(
  "the day log, as a bare name in the data folder|minvaro.log"
  "the day log|$data/minvaro.log"
  "the food database|$data/minvaroDB.txt"
  "the weights, not there yet|$data/minvaro-gewicht.csv"
  "the settings, not there yet|$data/minvaro.ini"
  "the meals' recipes, not there yet|$data/minvaro-maaltijden.txt"
  "the day log through a link|$data/log-link.csv"
  "the day log through a hard link|$work/hard-link.csv"
  "the day log through a linked folder|$work/data-link/minvaro.log"
  "the settings through a linked folder|$work/data-link/../data/minvaro.ini"
  "the weights through a dangling link|$data/weights-link.csv"
  "the day log as /dev/stdout|/dev/stdout"
)
for row in "${refused[@]}"; do
  what=${row%%|*}
  target=${row#*|}
  (cd "$data" && export_csv "$target" >>"$data/minvaro.log" 2>"$work/err")
  status=$?
  check "$what: status 1" [ $status -eq 1 ]
  check "$what: the message names it" grep -qF "cannot export to $target: it is one of the data folder's files" "$work/err"
  check "$what: the day log is as it was" cmp -s "$work/log-before" "$data/minvaro.log"
  check "$what: the food database is as it was" cmp -s "$work/db-before" "$data/minvaroDB.txt"
  check "$what: nothing new in the data folder" \
    [ "$(ls -A "$data" | tr '\n' ' ')" = "log-link.csv minvaro.log minvaroDB.txt weights-link.csv " ]
done
export_csv - >>"$data/minvaro.log" 2>"$work/err"
check "standard output appending to the day log: status 1" [ $? -eq 1 ]
check "standard output appending to the day log: the log is as it was" cmp -s "$work/log-before" "$data/minvaro.log"
rm "$data/log-link.csv" "$data/weights-link.csv" "$work/hard-link.csv"

# Only looked at: a folder that is not there is not made, and no food database is copied into
# one without a log; the export is of an empty log, said so.
for folder in "$work/not-there/dagboek" "$work/empty"; do
  [ "$folder" = "$work/empty" ] && mkdir "$folder"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$folder" --export-csv - \
    >"$work/out" 2>"$work/err"
  check "$folder without a log: status 0" [ $? -eq 0 ]
  check "$folder without a log: the CSV's header alone" [ "$(cat "$work/out")" = $'date,description,points\r' ]
  check "$folder without a log: said on standard error" grep -qF "there is no day log in $folder/" "$work/err"
done
check "a folder that is not there is not made" [ ! -e "$work/not-there" ]
check "nothing is copied into a folder without data" [ -z "$(ls -A "$work/empty")" ]

# Owners: root keeps a user's file the user's (and its mode); a normal user may not take another
# user's file over, even one that user may write in a folder the normal user may write.
if [ "$(id -u)" -eq 0 ] && user=$(test_user); then
  chmod 755 "$work" "$data"
  cp "$program" "$work/minvaro"
  # export_as [as_user]
  export_as() { "$@" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/minvaro" --data-dir "$data" --export-csv "$target"; }
  owners=(
    # what | folder's owner:mode | file's owner:mode | who exports | kept, or "refused"
    "root into a user's file in the user's folder|$user:$user 755|$user:$user 640|root|$user:$user 640"
    "a user into a file of root's in a folder open to all|root:root 777|root:root 666|user|refused"
    "a user into a file of the user's with root's group|root:root 777|$user:root 660|user|$user:$user 660"
  )
  for row in "${owners[@]}"; do
    IFS='|' read -r what folder_is file_is who expected <<<"$row"
    rm -rf "$work/owned"
    mkdir "$work/owned"
    target="$work/owned/export.csv"
    echo old >"$target"
    chown "${folder_is% *}" "$work/owned" && chmod "${folder_is#* }" "$work/owned"
    chown "${file_is% *}" "$target" && chmod "${file_is#* }" "$target"
    before=$(stat -c '%i %U:%G %a' "$target")
    if [ "$who" = user ]; then export_as as_user >/dev/null 2>"$work/err"; else export_as >/dev/null 2>"$work/err"; fi
    status=$?
    if [ "$expected" = refused ]; then
      check "$what: status 1" [ $status -eq 1 ]
      check "$what: the reason" grep -qF "cannot write $target: Operation not permitted" "$work/err"
      check "$what: the file's bytes are as they were" [ "$(cat "$target")" = old ]
      check "$what: its inode, owner and mode are as they were" [ "$(stat -c '%i %U:%G %a' "$target")" = "$before" ]
    else
      check "$what: status 0" [ $status -eq 0 ]
      check "$what: the CSV" cmp -s "$work/expected" "$target"
      check "$what: owner, group and mode" [ "$(stat -c '%U:%G %a' "$target")" = "$expected" ]
    fi
    check "$what: nothing else in the folder" [ "$(ls -A "$work/owned")" = export.csv ]
  done
else
  echo "not root, or no normal user: the owner cases are left out"
fi
rm -f "$work/minvaro"

rm "$data/minvaro.log"
mkdir "$data/minvaro.log"
export_csv - >"$work/out" 2>"$work/err"
check "a log that cannot be read: status 1" [ $? -eq 1 ]
check "a log that cannot be read: no CSV" [ ! -s "$work/out" ]
check "a log that cannot be read: a message" grep -q "cannot read the day log" "$work/err"
finish
