#!/usr/bin/env bash
# A log its user may not write (mode 0444, in a folder the user may write), a folder the user
# may not write, and another user's log the user may write, with the saves run as a normal user:
# the log still loads; a save says it cannot save, once, and leaves the log (bytes, inode, owner,
# mode) and the folder as they were. Root's save of the user's log keeps it the user's.
# Then the same with chattr +i, which holds even for root, and the real program on such a log:
# it starts, and Escape after a change shows the message box, asks, and ends on Ja without a
# trace on disk.
# Usage: read_only.sh DRILL PROGRAM
set -uo pipefail
drill=$1
program=$2
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

work=$(mktemp -d)
at_exit "rm -rf '$work'"
# A normal user cannot enter a build tree under /root (mode 0700, where root keeps its clone):
# the drill runs from the scratch folder.
cp "$drill" "$work/drill"
drill="$work/drill"
folder="$work/folder"
mkdir "$folder"
log="$folder/minvaro.log"
"$drill" make-log "$work/old" 3000
cp "$work/old" "$log"

# The system's refusal, as the drill reports it: permissions refuse with EACCES, another user's
# file that would change owner and the immutable flag with EPERM.
no_permission="failed: not saved (Permission denied)"
not_permitted="failed: not saved (Operation not permitted)"
if user=$(test_user); then
  chmod 755 "$work"
  chown "$user:" "$folder" "$log"
  for target in log folder; do
    if [ "$target" = log ]; then chmod 0444 "$log"; else chmod 0555 "$folder"; fi
    before="$(stat -c '%i %a' "$log")"
    as_user "$drill" load "$log" 05/12/2002 >"$work/out" 2>"$work/err"
    check "unwritable $target, as $user: the day loads" [ "$(cat "$work/out")" = "$(printf 'Appel, 1 middelgroot (150 g)\t3.12')" ]
    as_user "$drill" save "$log" 05/12/2002 "Peer, 1 stuk" 0.5 2>"$work/err"
    check "unwritable $target, as $user: the save fails" [ $? -eq 1 ]
    check "unwritable $target, as $user: the failure is reported once" [ "$(cat "$work/err")" = "$no_permission" ]
    check "unwritable $target, as $user: the log keeps its bytes" same_bytes "$work/old" "$log"
    check "unwritable $target, as $user: the log keeps its inode and mode" [ "$(stat -c '%i %a' "$log")" = "$before" ]
    check "unwritable $target, as $user: nothing new in the folder" [ "$(ls -A "$folder")" = minvaro.log ]
    chmod 0755 "$folder"
    chmod 0644 "$log"
  done
  # Root saving the user's log keeps it the user's.
  "$drill" save "$log" 05/12/2002 "Peer, 1 stuk" 0.5 2>"$work/err"
  check "root's save of $user's log succeeds" [ $? -eq 0 ]
  check "root's save keeps the log $user's" [ "$(stat -c '%U %a' "$log")" = "$user 644" ]
  cp "$work/old" "$log"
  # Another user's log that the user may write, in a folder the user may write: a save would
  # make the log the user's and could take it from its owner, so it is refused.
  chown root: "$folder" "$log"
  chmod 0777 "$folder"
  chmod 0666 "$log"
  before="$(stat -c '%i %U %a' "$log")"
  as_user "$drill" save "$log" 05/12/2002 "Peer, 1 stuk" 0.5 2>"$work/err"
  check "root's log, as $user: the save fails" [ $? -eq 1 ]
  check "root's log, as $user: the failure is reported once" [ "$(cat "$work/err")" = "$not_permitted" ]
  check "root's log, as $user: the log keeps its bytes" same_bytes "$work/old" "$log"
  check "root's log, as $user: the log keeps its inode, owner and mode" [ "$(stat -c '%i %U %a' "$log")" = "$before" ]
  check "root's log, as $user: nothing new in the folder" [ "$(ls -A "$folder")" = minvaro.log ]
  chmod 0755 "$folder"
  chmod 0644 "$log"
else
  echo "no normal user to run the saves as: the permission cases are left out"
fi

locked=()
lock() { chattr +i "$1" 2>/dev/null && locked+=("$1"); }
unlock() { chattr -i "$1" 2>/dev/null; }
at_exit 'for f in "${locked[@]}"; do unlock "$f"; done'
if ! lock "$log"; then
  echo "chattr +i is not available here (needs root and a file system that has it)"
  finish
fi
unlock "$log"

for target in log folder; do
  cp "$work/old" "$log"
  if [ "$target" = log ]; then lock "$log"; else lock "$folder"; fi
  "$drill" load "$log" 05/12/2002 >"$work/out" 2>"$work/err"
  check "read-only $target: the day loads" [ "$(cat "$work/out")" = "$(printf 'Appel, 1 middelgroot (150 g)\t3.12')" ]
  "$drill" save "$log" 05/12/2002 "Peer, 1 stuk" 0.5 2>"$work/err"
  check "read-only $target: the save fails" [ $? -eq 1 ]
  check "read-only $target: the failure is reported once" [ "$(cat "$work/err")" = "$not_permitted" ]
  check "read-only $target: the log is intact" same_bytes "$work/old" "$log"
  check "read-only $target: nothing new in the folder" [ "$(ls -A "$folder")" = minvaro.log ]
  if [ "$target" = log ]; then unlock "$log"; else unlock "$folder"; fi
done

# The real program: the log beside it is locked, the folder is not (the program is copied there).
cp "$work/old" "$log"
cp "$program" "$folder/minvaro"
lock "$log"
check_refused_exit "$folder" 2002-05-12 "it cannot save"
check "the read-only log is intact" same_bytes "$work/old" "$log"
check "no temporary file beside it" no_temp_files "$folder"
unlock "$log"
finish
