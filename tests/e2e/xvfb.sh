# Shared by the end-to-end scripts: a private X server, and waiting for the program's window.
# Sourced. start_xvfb [WIDTHxHEIGHT] sets DISPLAY and XVFB_PID; the caller stops the server on
# exit.

start_xvfb() {
  local fd_file size=${1:-1280x1024}
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  local display
  display=$(cat "$fd_file")
  rm -f "$fd_file"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    kill "$XVFB_PID" 2>/dev/null
    return 1
  fi
  export DISPLAY=":$display"
}

# Prints the id of the window titled $2 (the program's main window by default) once it is
# shown, or fails after $1 seconds.
wait_for_window() {
  local limit=${1:-20} title=${2:-Minvaro} wid=""
  for _ in $(seq $((limit * 20))); do
    wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.05
  done
  return 1
}
