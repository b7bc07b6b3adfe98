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
  forget_fake_clocks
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

# as_user COMMAND...: COMMAND as the normal user $user (from test_user), started from /. Root may
# keep its clone in /root (mode 0700, as on a fresh machine), where that user cannot enter the
# source tree nor a build tree inside it: what the user runs or reads is copied into a scratch
# folder of mode 0755 first. An argument in the source tree is refused here on every machine,
# not only where the clone lies under /root.
# The refusal goes to the script's own standard error, as the command's is often redirected.
checks_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
exec {checks_stderr}>&2
as_user() {
  : "${user:?as_user needs \$user from test_user}"
  local arg path
  for arg in "$@"; do
    path=$arg
    [ -e "$arg" ] && path=$(realpath -- "$arg")
    case "$path" in
      "$checks_tree" | "$checks_tree"/*)
        echo "as_user: $arg is in the source or build tree, which $user may not reach; copy it out first" >&"$checks_stderr"
        return 126
        ;;
    esac
  done
  setpriv --reuid="$user" --regid="$user" --clear-groups env --chdir=/ "$@"
}

# at_date DATE COMMAND...: becomes COMMAND with the clock starting at DATE (local time).
# libfaketime is preloaded straight into the command: the faketime command leaves a semaphore in
# /dev/shm whenever it is killed, and a later run given the same process id then fails to start;
# it would also stand between signals and the program. ASan refuses the preload in a sanitizer
# build unless told not to check the link order.
at_date() {
  local date=$1 lib
  shift
  lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -1)
  [ -n "$lib" ] || { echo "libfaketime is not installed" >&2; return 127; }
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" LD_PRELOAD=$lib \
    FAKETIME="@$date" exec "$@"
}

# libfaketime keeps its clock in /dev/shm under the process id and leaves it there when the
# process is killed; those of ended processes are only clutter, removed here.
forget_fake_clocks() {
  local file
  for file in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [ -e "$file" ] && ! kill -0 "${file##*_}" 2>/dev/null && rm -f "$file"
  done
  return 0
}
