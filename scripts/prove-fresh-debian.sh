#!/usr/bin/env bash
# Proves that the README's two commands work on a fresh Debian 12, not only on this machine's
# image: makes a minimal Debian 12 root with debootstrap (--variant=minbase, so nothing is there
# that the set-up does not install), clones this working tree's commit into its /root (mode 0700,
# where root keeps a clone on a fresh machine, out of a normal user's reach), and runs there
# ./test and `./run --version` (which builds the program and runs it without a display). Changes
# not committed are not in the clone. Needs root and a Debian mirror; takes a long time (the
# whole set-up, build and test run). Not part of ./test.
# Usage: scripts/prove-fresh-debian.sh [FOLDER]   (default: a new folder under /var/tmp, removed
# afterwards; a folder given is kept, and a root already made in it is used again)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
keep=${1:+yes}
root=${1:-$(mktemp -d /var/tmp/minvaro-fresh.XXXXXX)}
# The fresh root's "/": mktemp made it 0700, where a normal user (the tests' minvaro-test) could
# not reach even its libc.
chmod 0755 "$root"
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  [ -n "$keep" ] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap --variant=minbase bookworm into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; exit 1; }
fi
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
mount -t tmpfs tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")

# The clone is made from here: the fresh root has no git, and the set-up installs none.
clone=/root/minvaro
commit=$(git -C "$source" rev-parse HEAD)
echo "== cloning $commit into $clone in the fresh root"
[ -z "$(git -C "$source" status --porcelain)" ] ||
  echo "   (the working tree has changes not committed: they are not in the clone)"
chmod 0700 "$root/root"
rm -rf "${root:?}$clone"
git clone --quiet --no-hardlinks "$source" "$root$clone"
[ "$(git -C "$root$clone" rev-parse HEAD)" = "$commit" ] ||
  { echo "the clone did not check out $commit" >&2; exit 1; }

echo "== ./test in the fresh root"
set +e
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
  /bin/bash -c "cd $clone && ./test" >"$root.test.log" 2>&1
status=$?
tail -40 "$root.test.log"
echo "== ./run --version in the fresh root"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c "cd $clone && ./run --version"
run_status=$?
set -e
echo "$commit: ./test: exit $status; ./run --version: exit $run_status (full log: $root.test.log)"
[ "$status" -eq 0 ] && [ "$run_status" -eq 0 ]
