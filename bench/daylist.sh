#!/usr/bin/env bash
# Runs bench_daylist (a day of 10,000 entries) on a private Xvfb display.
# Usage: bench/daylist.sh BENCH_DAYLIST   (with $MINVARO_FIXTURES set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
unset DBUS_SESSION_BUS_ADDRESS
start_xvfb || exit 1
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
QT_QPA_PLATFORM=xcb "$1" --benchmark_counters_tabular=true
