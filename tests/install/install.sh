#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix and the tree it makes (the
# validators included); the program run by a normal user from that prefix, made read-only (its
# data in the user's data folder, XDG_DATA_HOME and --data-dir followed, a folder it cannot make
# reported, --version and --help without a display); and the Debian package cpack builds.
# Usage: install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/xvfb.sh"
source "$here/../support/checks.sh"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

id=org.example.minvaro
prefix="$work/prefix"
check "cmake --install puts the program in the prefix" cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(
  bin/minvaro
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/minvaro.1
  share/minvaro/minvaroDB.txt
  share/minvaro/Minvaro.html
  share/minvaro/Minvaro-gewicht.png
  share/minvaro/Minvaro-maaltijd.png
  share/minvaro/Minvaro-rapport.png
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
check "the installed tree holds exactly the expected files" \
  [ "$(cd "$prefix" && find . -type f | sed 's#^\./##' | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ]
check "the program is executable" [ -x "$prefix/bin/minvaro" ]
for size in 16 32 48 64 128 256; do
  check "the ${size}-pixel icon is a ${size} x ${size} PNG" \
    grep -q "PNG image data, $size x $size," <<<"$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")"
done
check "the SVG icon is an SVG picture" grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/$id.svg"

desktop="$prefix/share/applications/$id.desktop"
check "desktop-file-validate finds nothing to say" [ -z "$(desktop-file-validate "$desktop" 2>&1)" ]
field() { sed -n "s/^$1=//p" "$desktop"; }
check "the desktop entry starts the installed program by name" [ "$(field Exec)" = minvaro ]
check "the desktop entry's icon is the installed icon" [ "$(field Icon)" = "$id" ]
check "the desktop entry has Dutch and English names and comments" \
  eval '[ -n "$(field GenericName)" ] && [ -n "$(field "GenericName\[nl\]")" ] && [ -n "$(field Comment)" ] && [ -n "$(field "Comment\[nl\]")" ]'
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
check "appstreamcli validate --pedantic passes without a remark" \
  bash -c "appstreamcli validate --no-net --pedantic '$metainfo' 2>&1 | tail -n 1 | grep -qx '.*Validation was successful.'"
check "the AppStream data launches the desktop entry and names this version" \
  eval 'grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" && grep -q "version=\"$version\"" "$metainfo"'
check "the manual page renders without a warning" \
  [ -z "$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$prefix/share/man/man1/minvaro.1" 2>&1)" ]
check "the manual page names the options and this version" \
  eval 'grep -q -- "data\\\\-dir" "$prefix/share/man/man1/minvaro.1" && grep -q "Minvaro $version" "$prefix/share/man/man1/minvaro.1"'

# ---- the installed program as a normal user, from a prefix nobody may write ------------------
if ! user=$(test_user); then
  echo "no normal user to run the program as"; finish
fi
chmod -R a-w "$prefix"
home="$work/home"
mkdir -p "$home" "$work/xdg" "$work/sync" "$work/rootonly"
chown "$user:" "$home" "$work/xdg" "$work/sync"

out=$(as_user env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/minvaro" --version 2>&1)
rc=$?
check "--version without a display prints the version and exits 0" eval '[ $rc -eq 0 ] && [ "$out" = "Minvaro $version" ]'
out=$(as_user env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/minvaro" --help 2>/dev/null)
rc=$?
check "--help without a display prints the usage and exits 0" eval '[ $rc -eq 0 ] && grep -q -- "--data-dir <DIR>" <<<"$out"'
# The manual page lists every option the usage prints.
manual=$(groff -man -Tascii -P-cbou "$prefix/share/man/man1/minvaro.1" 2>/dev/null)
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$out" | sort -u); do
  check "the manual page names $option" grep -qF -- "$option" <<<"$manual"
done
# The help page names the keys and options a user looks for (its text, without the markup).
help_text=$(sed 's/<[^>]*>//g' "$prefix/share/minvaro/Minvaro.html")
for named in Ctrl+O Ctrl+G Ctrl+P Insert Ctrl+Z Ctrl+Y F2 Ctrl+A Ctrl+C Ctrl+V Alt+Space --data-dir --export-csv --merge \
  --report; do
  check "the help page names $named" grep -qF -- "$named" <<<"$help_text"
done
# It speaks to the user as the windows do: "je", never "u" or "uw".
check "the help page says je, not u" eval '! grep -qwiE "u|uw|uwe" <<<"$help_text" && grep -qw je <<<"$help_text"'
err=$(as_user env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/minvaro" --no-such-option 2>&1 >/dev/null)
rc=$?
check "an unknown option prints the usage on standard error and exits 2" eval '[ $rc -eq 2 ] && grep -q "^Usage: " <<<"$err"'

start_xvfb || exit 1
# Starts the installed program as the user, with env's options and settings given and the
# arguments in args; its first window is then found with wait_for_window.
launch() {
  as_user env "$@" HOME="$home" "$prefix/bin/minvaro" "${args[@]}" >"$work/out.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}
# A day with one food, by keyboard only: the focus starts in the category list; the first
# category, Tab to the food list beside it, its first food, Return adds it, then Escape saves and
# ends.
eat_and_leave() {
  xdotool windowfocus --sync "$1"
  xdotool key Down Tab Down Return Escape
  wait_for_end 10 "$pid"
}
log_has_a_day() {
  [ -f "$1" ] && head -1 "$1" | grep -qE '^\[[0-9]{2}/[0-9]{2}/[0-9]{4}\]' && grep -q "^	\"" "$1"
}

args=()
launch -u XDG_DATA_HOME
if wid=$(wait_for_window 20); then
  class=$(xprop -id "$wid" WM_CLASS 2>/dev/null)
  check "the window's class is the desktop entry's StartupWMClass" grep -q "\"$(field StartupWMClass)\"\$" <<<"$class"
  xdotool windowfocus --sync "$wid"
  xdotool key Return
  sleep 0.5
  check "Return at start leaves the program running" kill -0 "$pid"
  eat_and_leave "$wid"
  check "installed: the program ended after Escape" [ $? -eq 0 ]
  mine="$home/.local/share/minvaro"
  check "installed: the day is in ~/.local/share/minvaro" log_has_a_day "$mine/minvaro.log"
  check "installed: the foods were copied there for the user to change" \
    cmp -s "$mine/minvaroDB.txt" "$prefix/share/minvaro/minvaroDB.txt"
  check "installed: the folder is the user's alone" [ "$(stat -c '%a %U' "$mine")" = "700 $user" ]
else
  fail "installed: the window did not show"; cat "$work/out.log"
fi

launch XDG_DATA_HOME="$work/xdg"
if wid=$(wait_for_window 20); then
  eat_and_leave "$wid"
  check "XDG_DATA_HOME: the day is in \$XDG_DATA_HOME/minvaro" log_has_a_day "$work/xdg/minvaro/minvaro.log"
else
  fail "XDG_DATA_HOME: the window did not show"; cat "$work/out.log"
fi

args=(--data-dir "$work/sync/dagboek")
launch XDG_DATA_HOME="$work/xdg"
if wid=$(wait_for_window 20); then
  eat_and_leave "$wid"
  check "--data-dir: the day is in the folder named" log_has_a_day "$work/sync/dagboek/minvaro.log"
  check "--data-dir: the foods were copied there" [ -f "$work/sync/dagboek/minvaroDB.txt" ]
  check "--data-dir: the data folder was left alone" [ "$(grep -c '^\[' "$work/xdg/minvaro/minvaro.log")" -eq 1 ]
else
  fail "--data-dir: the window did not show"; cat "$work/out.log"
fi

# A folder the user may not make: a message first (smaller than the main window), then the
# main window all the same.
args=(--data-dir "$work/rootonly/dagboek")
launch XDG_DATA_HOME="$work/xdg"
if wid=$(wait_for_window 20); then
  height() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
  check "unwritable folder: a message comes first" [ "$(height "$wid")" -lt 300 ]
  xdotool windowfocus --sync "$wid"
  xdotool key Return
  main=""
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name '^Minvaro$' 2>/dev/null); do
      [ "$(height "$w")" -gt 300 ] && main=$w
    done
    [ -n "$main" ] && break
    sleep 0.05
  done
  check "unwritable folder: the main window shows after the message" [ -n "$main" ]
  check "unwritable folder: nothing was made" [ -z "$(ls -A "$work/rootonly")" ]
  [ -n "$main" ] && xdotool windowfocus --sync "$main" && xdotool key Escape
  wait_for_end 10 "$pid"
  check "unwritable folder: Escape ends the program" [ $? -eq 0 ]
else
  fail "unwritable folder: no window showed"; cat "$work/out.log"
fi

# ---- the Debian package ----------------------------------------------------------------------
if (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1); then
  deb="$work/deb/minvaro_${version}_amd64.deb"
  check "cpack builds minvaro_${version}_amd64.deb" [ -f "$deb" ]
  debfield() { dpkg-deb -f "$deb" "$1"; }
  check "the package is minvaro $version for amd64" \
    [ "$(debfield Package) $(debfield Version) $(debfield Architecture)" = "minvaro $version amd64" ]
  depends=$(debfield Depends)
  for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    check "the package depends on $lib" grep -qE "(^|, )${lib//+/\\+}( |,|$)" <<<"$depends"
  done
  check "the package recommends Qt's translations, for Qt's own texts in Dutch" \
    grep -qE "(^|, )qt6-translations-l10n( |,|$)" <<<"$(debfield Recommends)"
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/minvaro "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" ./usr/share/man/man1/minvaro.1 \
    ./usr/share/minvaro/minvaroDB.txt; do
    check "the package holds $f" grep -qx -- "$f" <<<"$contents"
  done
else
  fail "cpack -G DEB failed"; cat "$work/cpack.log"
fi
finish
