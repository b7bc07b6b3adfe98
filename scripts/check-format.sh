#!/usr/bin/env bash
# Checks the tracked C++ sources (in a copy without git: all of them) against .clang-format
# (clang-format 14, as Debian 12 ships it).
#   scripts/check-format.sh          lists the files that drift and fails if any does
#   scripts/check-format.sh --fix    formats those files in place
set -euo pipefail
cd "$(dirname "$0")/.."

fix=no
case "${1:-}" in
  "") ;;
  --fix) fix=yes ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/setup.sh test installs it)" >&2; exit 2; }

files=()
while IFS= read -r -d '' f; do
  # A file deleted in the working tree but still tracked has nothing to check.
  if [ -f "$f" ]; then files+=("$f"); fi
done < <(
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h' ':!:build/**'
  else
    # A copy of the tree without its history (scripts/prove-fresh-debian.sh makes one).
    find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z
  fi
)

# One run over all files is fast; each drift is reported as "FILE:LINE:COL: error: code should be
# clang-formatted", from which the offending files are taken.
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t offenders < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)

if [ "$status" -ne 0 ] && [ ${#offenders[@]} -eq 0 ]; then
  # Failed for another reason (an unreadable file, a broken .clang-format): show why.
  printf '%s\n' "$report" >&2
  exit 2
fi
if [ ${#offenders[@]} -eq 0 ]; then
  echo "check-format: ${#files[@]} files match .clang-format"
  exit 0
fi
if [ "$fix" = yes ]; then
  clang-format -i "${offenders[@]}"
  printf 'formatted %s\n' "${offenders[@]}"
  exit 0
fi
printf '%s\n' "${offenders[@]}"
echo "check-format: ${#offenders[@]} of ${#files[@]} files drift from .clang-format; scripts/check-format.sh --fix formats them" >&2
exit 1
