#!/usr/bin/env bash
# The profile calls on a settings file the user may not write: the write fails (status 1) and
# leaves the file (bytes, inode, owner, mode) and its folder as they were, and the file still
# reads. Root ignores permission bits, so as root the cases run as a normal user (test_user), with
# one more that only root can set up: another user's file that the user may write, in a folder
# the user may write, which a replacement would take from its owner. First the user's own file
# is written, which shows that the refusals are not the user failing to run the program at all.
# Usage: profile_read_only.sh PROFILE_TOOL
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=() # how a case runs the program: as the normal user when this is root
if [ "$(id -u)" -eq 0 ]; then
  if ! user=$(test_user); then
    echo "no normal user to run the cases as"
    exit 77
  fi
  run=(as_user)
  chmod 755 "$work"
fi
# The user may not enter a build tree under /root: the program runs from the scratch folder.
cp "$1" "$work/profile_tool"
tool="$work/profile_tool"
folder="$work/folder"
file="$folder/minvaro.ini"
printf '; instellingen\n[Gewicht]\nLengte=170\n' >"$work/old"
printf '; instellingen\n[Gewicht]\nLengte=180\n' >"$work/new"

# prepare FOLDER_MODE FILE_MODE [OWNER]: the file as it was, the folder holding it alone; both
# the user's unless OWNER is given.
prepare() {
  chmod 755 "$folder" 2>/dev/null
  rm -rf "$folder"
  mkdir "$folder"
  cp "$work/old" "$file"
  if [ -n "${user:-}" ]; then chown "${3:-$user}:" "$folder" "$file"; fi
  chmod "$2" "$file"
  chmod "$1" "$folder"
}

prepare 755 640
"${run[@]}" "$tool" "$file" Gewicht Lengte 180
check "the user's own file: written" [ $? -eq 0 ]
check "the user's own file: read back" [ "$("${run[@]}" "$tool" "$file" gewicht lengte)" = 180 ]
check "the user's own file: the rest as it was" cmp -s "$work/new" "$file"
check "the user's own file: its mode kept" [ "$(stat -c %a "$file")" = 640 ]
check "the user's own file: nothing else in the folder" [ "$(ls -A "$folder")" = minvaro.ini ]

rows=(
  # what | folder's mode | file's mode | file's and folder's owner (empty: the user)
  "a read-only file|755|444|"
  "a folder the user may not write|555|644|"
)
[ -n "${user:-}" ] && rows+=("another user's file the user may write, in a folder open to all|777|666|root")
for row in "${rows[@]}"; do
  IFS='|' read -r what folder_mode file_mode owner <<<"$row"
  prepare "$folder_mode" "$file_mode" "$owner"
  before=$(stat -c '%i %U %a' "$file")
  "${run[@]}" "$tool" "$file" Gewicht Lengte 180
  check "$what: the write fails" [ $? -eq 1 ]
  check "$what: the file still reads" [ "$("${run[@]}" "$tool" "$file" Gewicht Lengte)" = 170 ]
  check "$what: its bytes as they were" cmp -s "$work/old" "$file"
  check "$what: its inode, owner and mode as they were" [ "$(stat -c '%i %U %a' "$file")" = "$before" ]
  check "$what: nothing new in the folder" [ "$(ls -A "$folder")" = minvaro.ini ]
done
chmod 755 "$folder"
finish
