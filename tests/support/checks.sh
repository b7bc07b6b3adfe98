# shellcheck shell=bash
# Shared by the shell-driven tests (end-to-end runs, reliability drills): counting checks and
# waiting for a process to end. Sourced.

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() { # check WHAT COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# wait_for_end SECONDS PID: the status PID ended with, or 124 after killing it when it was still
# running after SECONDS.
wait_for_end() {
  local limit=$1 pid=$2
  for _ in $(seq $((limit * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    return 124
  fi
  wait "$pid"
}

# A normal user for what depends on permissions, which root ignores: made on first use (as
# root), printed by name. Fails where none can be had.
test_user() {
  local name=minvaro-test
  for _ in 1 2 3 4 5; do
    id "$name" >/dev/null 2>&1 && { echo "$name"; return 0; }
    [ "$(id -u)" -eq 0 ] || return 1
    # Two tests may make it at once; the loser finds it made.
    useradd -r -M -s /usr/sbin/nologin "$name" >/dev/null 2>&1 || sleep 0.2
  done
  id "$name" >/dev/null 2>&1 && echo "$name"
}
