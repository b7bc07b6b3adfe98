#!/usr/bin/env bash
# Start-up under Xvfb: time from process start to the window shown, and resident memory then,
# for Minvaro (with the shipped food database) and for a minimal Qt dialog as the floor.
# Usage: bench/startup.sh MINVARO MINIMAL_DIALOG [RUNS]
set -euo pipefail
minvaro=$1
minimal=$2
runs=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $XVFB_PID 2>/dev/null || true' EXIT
cp "$minvaro" "$work/minvaro"
cp "$here/../data/minvaroDB.txt" "$work/"

measure() { # program title -> "ms rss_kib" per run
  local program=$1 title=$2
  for _ in $(seq "$runs"); do
    local t0 pid wid="" t1 rss
    t0=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    # Polled without a pause, so the time is not rounded up to a polling period.
    while [ -z "$wid" ]; do
      if [ $(( $(date +%s%N) - t0 )) -gt 30000000000 ]; then
        echo "$title showed no window in 30 s" >&2
        kill "$pid" 2>/dev/null
        exit 1
      fi
      wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    done
    t1=$(date +%s%N)
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (t1 - t0) / 1000000 )) $rss"
  done | sort -n | awk '{ms[NR]=$1; rss[NR]=$2} END {m=int((NR+1)/2); print ms[m], rss[m]}'
}

read -r app_ms app_rss < <(measure "$work/minvaro" Minvaro)
read -r min_ms min_rss < <(measure "$minimal" Minimal)
awk -v a="$app_ms" -v m="$min_ms" -v ar="$app_rss" -v mr="$min_rss" 'BEGIN {
  printf "start-up to window shown: minvaro %d ms, minimal dialog %d ms, ratio %.2f\n", a, m, a / m
  printf "resident memory then:     minvaro %d KiB, minimal dialog %d KiB, ratio %.2f\n", ar, mr, ar / mr
}'
