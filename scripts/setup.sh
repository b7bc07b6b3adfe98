#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing) and configures the
# build trees. Usage: setup.sh build | test | desktops (what scripts/try-themes.sh and trying the
# program on other desktops need: the dark themes, Wayland compositors; configures nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-build}

# cmake only recommends make, and nothing here installs recommended packages.
packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core)
# Qt's own texts in Dutch (the file dialog, the boxes' buttons, the text fields' menus).
packages+=(qt6-translations-l10n)
if [ "$mode" = test ]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick locales faketime
             clang libclang-rt-14-dev tzdata strace e2fsprogs)
  # The format check in ./test, and scripts/check-tidy.sh.
  packages+=(clang-format clang-tidy)
  # The installed tree and the package: validators, dpkg-shlibdeps, the window's class; the
  # screen reader's view: the accessibility bus and a client of it.
  packages+=(desktop-file-utils appstream dpkg-dev file groff-base x11-utils
             dbus at-spi2-core python3-gi gir1.2-atspi-2.0)
  # The desktop's font in the end-to-end run: qt6ct's platform theme, with a settings file of
  # the test's own.
  packages+=(qt6ct)
  # What a screen reader really says: Orca itself, headless (it finds other Orcas with pgrep).
  packages+=(orca procps)
  # Two monitors on one X screen (xrandr --setmonitor) for the tips' placement.
  packages+=(x11-xserver-utils)
  # The report's PDF read as its reader reads it (pdftotext, pdfinfo), and its first page as a
  # picture (pdftoppm).
  packages+=(poppler-utils)
fi
if [ "$mode" = desktops ]; then
  packages=(qt6ct qt6-gtk-platformtheme qt6-wayland weston sway grim xvfb xdotool imagemagick x11-utils python3)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$mode" = desktops ] && exit 0

if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qi '^nl_NL\.utf-\?8$'; then
  # The decimal-comma locale the number tests run under.
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  grep -q '^nl_NL.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'nl_NL.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  $sudo_cmd locale-gen >/dev/null
fi

# The tests build with warnings as errors; given on every configure, so an existing cache gets it too.
# The benchmarks are built with them, though only scripts/bench.sh runs them, so that a change
# that breaks one is seen at once.
if [ ! -f build/release/CMakeCache.txt ]; then
  if [ "$mode" = test ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINVARO_TESTS=ON -DMINVARO_BENCH=ON -DMINVARO_WERROR=ON >/dev/null
  else
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINVARO_TESTS=OFF >/dev/null
  fi
elif [ "$mode" = test ]; then
  cmake -S . -B build/release -DMINVARO_TESTS=ON -DMINVARO_BENCH=ON -DMINVARO_WERROR=ON >/dev/null
fi
