#!/usr/bin/env bash
# The weight window on a weight file the user may not write, then may not read: told with the
# reason, the file kept. Root ignores permission bits, so as root the test program's case runs as
# a normal user (test_user), from a copy outside the build tree; otherwise it runs as it is.
# Usage: weight_read_only.sh TEST_APP
set -uo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../support/checks.sh"

filter=--gtest_filter=WeightDlgTest.AFileThatCannotBeReadOrWrittenIsToldAndKept
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -ne 0 ]; then
  "$1" "$filter"
  exit
fi
if ! user=$(test_user); then
  echo "no normal user to run the case as"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$1" "$work/test_app"
mkdir "$work/tmp"
chown "$user:" "$work/tmp"
TMPDIR="$work/tmp" HOME="$work/tmp" as_user "$work/test_app" "$filter" >"$work/out" 2>&1
status=$?
cat "$work/out"
check "the case ran as $user and passed" [ "$status" -eq 0 ]
check "the case was not skipped" grep -q '\[  PASSED  \] 1 test' "$work/out"
check "it was not skipped as root" bash -c "! grep -q SKIPPED '$work/out'"
finish
