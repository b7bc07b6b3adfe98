#!/usr/bin/env bash
# A full disk: the log on a 64 KiB tmpfs, at several log sizes and fill levels, so that the disk
# runs out at the first byte of the new log or partway through it. Each save must
# fail, report the full disk once, leave the old log byte for byte and no temporary file. Then the real
# program, whose log is a link into the full disk: Escape shows the message box, the program
# ends, and the log and the link are as they were. Needs root for the mount.
# Usage: full_disk.sh DRILL PROGRAM
set -uo pipefail
drill=$1
program=$2
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting a 64 KiB tmpfs needs root"
  exit 77
fi
work=$(mktemp -d)
at_exit "rm -rf '$work'"
disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=64k tmpfs "$disk"; then
  echo "skipped: cannot mount a tmpfs here"
  exit 77
fi
at_exit "umount -l '$disk'"
log="$disk/minvaro.log"

# A day of 40 rows with long names: about 2.6 KB more than the day had.
rows=()
for i in $(seq 40); do rows+=("Een flinke portie iets met een lange naam $i" 1.25); done
disk_full="failed: not saved (No space left on device)"

# log size in bytes (0: no log yet), filler in KiB (as much of it as fits)
cases=("0 64" "3000 64" "12000 44" "20000 40" "33000 0" "60000 0")
for case in "${cases[@]}"; do
  read -r size filler <<<"$case"
  rm -f "$disk"/* "$disk"/.minvaro.log.*
  [ "$size" -gt 0 ] && "$drill" make-log "$log" "$size" && cp "$log" "$work/old"
  [ "$filler" -gt 0 ] && { dd if=/dev/zero of="$disk/vol" bs=1k count="$filler" 2>/dev/null || true; }
  files_before=$(ls -A "$disk")
  "$drill" save "$log" 05/12/2002 "${rows[@]}" 2>"$work/err"
  status=$?
  what="log of $size bytes, $filler KiB filler"
  check "$what: the save fails" [ "$status" -eq 1 ]
  check "$what: the full disk is reported once" [ "$(cat "$work/err")" = "$disk_full" ]
  if [ "$size" -gt 0 ]; then
    check "$what: the old log is intact" same_bytes "$work/old" "$log"
  else
    check "$what: no log is made" [ ! -e "$log" ]
  fi
  check "$what: no temporary file, nothing else new" [ "$(ls -A "$disk")" = "$files_before" ]
done

# When the new log fits, the same save goes through.
rm -f "$disk"/*
"$drill" make-log "$log" 20000
"$drill" save "$log" 05/12/2002 "${rows[@]}" 2>"$work/err"
check "a log of 20000 bytes on the empty small disk is saved" [ $? -eq 0 ]
check "and holds the new rows" grep -q 'lange naam 40"	1.25' "$log"
check "and no temporary file" no_temp_files "$disk"

# The real program, its log a link into the small disk, which the new log cannot fit on.
rm -f "$disk"/*
"$drill" make-log "$log" 33000
cp "$log" "$work/old"
app="$work/app"
mkdir "$app"
cp "$program" "$app/minvaro"
ln -s "$log" "$app/minvaro.log"
check_refused_exit "$app" 2002-05-12 "its save does not fit"
check "the log is intact" same_bytes "$work/old" "$log"
check "the log is still a link" [ -L "$app/minvaro.log" ]
check "no temporary file on the small disk" no_temp_files "$disk"
check "nothing else beside the program" [ "$(ls -A "$app" | grep -v -x -e minvaro -e minvaroDB.txt -e minvaro.log -e program.out)" = "" ]
finish
