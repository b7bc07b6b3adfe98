#!/usr/bin/env bash
# System calls made to fail under the save and the load, with strace: read errors on the log
# (first, middle and last read), write errors on the new log, failed syncs, a failed rename and
# a failed lock. A read error is never taken for the end of the log; a failed save leaves the
# old log byte for byte and no temporary file, and reports its failure once, with the error.
# Usage: io_errors.sh DRILL
set -uo pipefail
drill=$1
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

if ! strace -o /dev/null -e inject=getpid:error=EPERM /bin/true 2>/dev/null; then
  echo "skipped: strace cannot inject here (needs ptrace)"
  exit 77
fi
# LeakSanitizer cannot run under ptrace; in a sanitizer build it would fail every traced run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
at_exit "rm -rf '$work'"
log="$work/minvaro.log"

# A log of 300 KB, read in several pieces and written in several, with a last day at its end.
"$drill" make-log "$work/old" 300000
printf '[12/31/2009]\r\nTotaal=1.00\r\n\t"Laatste"\t1.00\r\n' >>"$work/old"
save=(save "$log" 05/12/2002 "Peer, 1 stuk" 0.5)
cp "$work/old" "$log"
"$drill" "${save[@]}" || fail "a plain save fails"
mv "$log" "$work/new"

# How often the save reads the log and writes the new one.
cp "$work/old" "$log"
strace -f -o "$work/trace" -P "$log" -e trace=read "$drill" "${save[@]}" 2>/dev/null
reads=$(grep -c 'read(' "$work/trace")
# Which of the process's writes go to the new log (a sanitizer build writes elsewhere too).
cp "$work/old" "$log"
strace -f -y -o "$work/trace" -e trace=write "$drill" "${save[@]}" 2>/dev/null
temp_writes=($(grep 'write(' "$work/trace" | grep -n '\.minvaro\.log\.' | cut -d: -f1))
writes=${#temp_writes[@]}
echo "a save reads the log in $reads calls and writes the new log in $writes (writes ${temp_writes[*]})"
if [ "$reads" -lt 3 ] || [ "$writes" -lt 3 ]; then
  fail "the log is too small to fail a save in its middle"
  finish
fi
first_write=${temp_writes[0]}
middle_write=${temp_writes[$((writes / 2))]}
last_write=${temp_writes[$((writes - 1))]}

not_read="failed: not read (Input/output error)"
not_saved="failed: not saved (Input/output error)"
disk_full="failed: not saved (No space left on device)"
not_locked="failed: not locked (Input/output error)"
# what | strace's filter and injection | command | exit status | failure reported | log afterwards
cases=(
  "save, first read fails|-P $log -e inject=read:error=EIO:when=1|save|1|$not_read|old"
  "save, a read in the middle fails|-P $log -e inject=read:error=EIO:when=$((reads / 2))|save|1|$not_read|old"
  "save, the last read fails|-P $log -e inject=read:error=EIO:when=$reads|save|1|$not_read|old"
  "save, first write fails (disk full)|-e inject=write:error=ENOSPC:when=$first_write|save|1|$disk_full|old"
  "save, a write in the middle fails|-e inject=write:error=EIO:when=$middle_write|save|1|$not_saved|old"
  "save, the last write fails|-e inject=write:error=ENOSPC:when=$last_write|save|1|$disk_full|old"
  "save, a write is interrupted and retried|-e inject=write:error=EINTR:when=$middle_write|save|0||new"
  "save, syncing the new log fails|-e inject=fsync:error=EIO:when=1|save|1|$not_saved|old"
  "save, the rename fails|-e inject=rename:error=EIO:when=1|save|1|$not_saved|old"
  "save, the lock fails|-e inject=flock:error=EIO:when=1|save|1|$not_locked|old"
  # File systems without locks on folders take a lock file beside the log; without any locks the
  # save goes on unlocked.
  "save, the folder cannot be locked|-e inject=flock:error=ENOLCK:when=1|save|0||new"
  "save, nothing can be locked|-e inject=flock:error=EOPNOTSUPP|save|0||new"
  # The new log is in place by then: the day is saved, as far as anything can be done about it.
  "save, syncing the folder after the rename fails|-e inject=fsync:error=EIO:when=2|save|0||new"
  "save, the folder cannot be synced|-e inject=fsync:error=EINVAL:when=2|save|0||new"
  "load, first read fails|-P $log -e inject=read:error=EIO:when=1|load|1|$not_read|old"
  "load, a read before the day fails|-P $log -e inject=read:error=EIO:when=$((reads / 2))|load|1|$not_read|old"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what inject command want_status want_failure want_log <<<"$case"
  cp "$work/old" "$log"
  if [ "$command" = save ]; then
    args=("${save[@]}")
  else
    args=(load "$log" 12/31/2009)
  fi
  # shellcheck disable=SC2086 # the filter is words
  strace -f -o "$work/trace" $inject "$drill" "${args[@]}" >"$work/out" 2>"$work/err"
  status=$?
  failure=$(grep '^failed: ' "$work/err")
  problems=()
  grep -q INJECTED "$work/trace" || problems+=("nothing was injected")
  [ "$status" -eq "$want_status" ] || problems+=("exit status $status, expected $want_status")
  [ "$failure" = "$want_failure" ] || problems+=("reported '$failure', expected '$want_failure'")
  same_bytes "$work/$want_log" "$log" || problems+=("the log is not the $want_log one")
  no_temp_files "$work" || problems+=("temporary file left: $(temp_files "$work")")
  [ "$command" = load ] && [ -s "$work/out" ] && problems+=("rows handed out: $(head -c 200 "$work/out")")
  if [ ${#problems[@]} -eq 0 ]; then pass "$what"; else fail "$what: ${problems[*]}"; fi
done
finish
