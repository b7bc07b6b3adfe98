#!/usr/bin/env bash
# minvaro --merge FILE, with no display: another day log merged into the data folder's log (a
# day only in FILE added, a day the same in both left, a differing day given both versions'
# rows), the summary on standard output, FILE left as it is; a second merge adds nothing. A file
# that cannot be read, the log itself, or a log that cannot be written or read: status 1, a
# message on standard error, and the log as it was.
# Usage: merge.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"
# (a) 12/15 only in the copy, (b) 12/13 the same in both, (c) 12/14 with other rows in each,
# Appel twice in the copy and once in the log.
printf '[12/13/2026]\r\nTotaal=2.00\r\n\t"Peer"\t2.00\r\n[12/14/2026]\r\nTotaal=1.50\r\n\t"Appel"\t1.00\r\n\t"Cr\xc3\xa8me"\t0.50\r\n' >"$data/minvaro.log"
copy="$data/minvaro.sync-conflict-20261214-101500-ABCDEFG.log"
printf '[12/13/2026]\r\nTotaal=2.00\r\n\t"Peer"\t2.00\r\n[12/14/2026]\r\nTotaal=5.50\r\n\t"Appel"\t1.00\r\n\t"Kaas"\t3.00\r\n\t"Appel"\t1.00\r\n\t"Cr\xe8me"\t0.50\r\n[12/15/2026]\r\nTotaal=2.00\r\n\t"Brood"\t2.00\r\n' >"$copy"
cp "$copy" "$work/copy-before"
merge() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --merge "$@"; }
export_csv() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --data-dir "$data" --export-csv -; }

merge "$copy" >"$work/out" 2>"$work/err"
check "merge: status 0" [ $? -eq 0 ]
printf '%s\n' "Merged $copy into $data/minvaro.log:" "2026-12-14: added 2 entries" "2026-12-15: new day, 1 entry" >"$work/expected"
check "merge: the summary on standard output" cmp -s "$work/expected" "$work/out"
check "merge: nothing on standard error" [ ! -s "$work/err" ]
printf 'date,description,points\r\n2026-12-13,Peer,2.00\r\n2026-12-14,Appel,1.00\r\n2026-12-14,Cr\xc3\xa8me,0.50\r\n2026-12-14,Kaas,3.00\r\n2026-12-14,Appel,1.00\r\n2026-12-15,Brood,2.00\r\n' >"$work/csv-expected"
check "merge: the export lists exactly the union" cmp -s "$work/csv-expected" <(export_csv)
check "merge: the file given is neither changed nor renamed" cmp -s "$work/copy-before" "$copy"
check "merge: no temporary file stays" [ -z "$(ls -A "$data" | grep -v -e '^minvaro.log$' -e '^minvaroDB.txt$' -e '^minvaro.sync-conflict')" ]

cp "$data/minvaro.log" "$work/log-merged"
merge "$copy" >"$work/out" 2>"$work/err"
check "again: status 0" [ $? -eq 0 ]
check "again: says nothing was new" grep -qF "Nothing to merge" "$work/out"
check "again: the log is as it was" cmp -s "$work/log-merged" "$data/minvaro.log"

# A file the user names is followed where it is a link (only the window passes over links that
# merely stand in the data folder under a copy's name).
printf '[12/16/2026]\r\nTotaal=1.00\r\n\t"Peer"\t1.00\r\n' >"$work/elsewhere.log"
ln -s "$work/elsewhere.log" "$work/named-link.log"
merge "$work/named-link.log" >"$work/out" 2>"$work/err"
check "a link named: status 0" [ $? -eq 0 ]
check "a link named: the day it points at is added" grep -qF "2026-12-16: new day, 1 entry" "$work/out"
check "a link named: it stays a link" [ -L "$work/named-link.log" ]
cp "$data/minvaro.log" "$work/log-merged"

ln -s minvaro.log "$data/log-link.log"
ln "$data/minvaro.log" "$work/hard-link.log"
refused=(
  "the log itself|$data/minvaro.log|is the day log itself"
  "the log through a link|$data/log-link.log|is the day log itself"
  "the log through a hard link|$work/hard-link.log|is the day log itself"
  "a file that is not there|$work/none.log|cannot read $work/none.log: No such file or directory"
  "a folder|$work|cannot read $work: Is a directory"
)
for row in "${refused[@]}"; do
  IFS='|' read -r what file message <<<"$row"
  merge "$file" >"$work/out" 2>"$work/err"
  check "$what: status 1" [ $? -eq 1 ]
  check "$what: the message" grep -qF "$message" "$work/err"
  check "$what: nothing on standard output" [ ! -s "$work/out" ]
  check "$what: the log is as it was" cmp -s "$work/log-merged" "$data/minvaro.log"
done
rm "$data/log-link.log" "$work/hard-link.log"

# A log the user made read-only is not replaced (root ignores the mode: a normal user runs it).
if [ "$(id -u)" -eq 0 ] && user=$(test_user); then
  cp "$program" "$work/minvaro"
  cp "$copy" "$work/other.log"
  printf '[12/20/2026]\r\n\t"Nieuw"\t1\r\n' >>"$work/other.log"
  chown -R "$user:$user" "$work" && chmod 755 "$work" && chmod 444 "$data/minvaro.log"
  as_user env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/minvaro" --data-dir "$data" \
    --merge "$work/other.log" >"$work/out" 2>"$work/err"
  check "a read-only log: status 1" [ $? -eq 1 ]
  check "a read-only log: the message" grep -qF "cannot write the day log $data/minvaro.log: Permission denied" "$work/err"
  check "a read-only log: as it was" cmp -s "$work/log-merged" "$data/minvaro.log"
  chmod 644 "$data/minvaro.log"
  rm -f "$work/minvaro"
else
  echo "not root, or no normal user: the read-only log is left out"
fi

rm "$data/minvaro.log"
mkdir "$data/minvaro.log"
merge "$copy" >"$work/out" 2>"$work/err"
check "a log that cannot be read: status 1" [ $? -eq 1 ]
check "a log that cannot be read: the message" grep -qF "cannot read the day log $data/minvaro.log" "$work/err"
finish
