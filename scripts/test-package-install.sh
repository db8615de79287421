#!/usr/bin/env bash
# Installs the package built in the tree $1 with dpkg -i into a fresh Debian
# 12 root (debootstrap, no container), runs its programs there, purges it and
# checks that it left nothing behind. Run as root. The fresh root is made once
# and kept as $1/clean-root.tar (or $KORVANE_CLEAN_ROOT) for later runs.
set -euo pipefail
tree=${1:-build-package}
deb=$(ls "$tree"/korvane-edit_*.deb)
version=$(dpkg-deb -f "$deb" Version)
base=${KORVANE_CLEAN_ROOT:-$tree/clean-root.tar}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ ! -f "$base" ]; then
  fresh=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror"
  tar -C "$fresh" -cf "$base" .
  rm -rf "$fresh"
fi

root=$(mktemp -d)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/korvane-edit.deb"
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# What the package needs comes first, so that what the package itself adds
# and leaves can be told apart from what its dependencies bring.
in_root apt-get update -q >/dev/null
in_root apt-get satisfy -y -q --no-install-recommends "$(dpkg-deb -f "$deb" Depends)" >/dev/null
files() {
  in_root find / -xdev \( -path /proc -o -path /tmp -o -path /var/lib/dpkg -o -path /var/log \
    -o -path /var/cache -o -path /var/lib/apt -o -path /etc/resolv.conf -o -path /root \) -prune -o -print |
    sort
}
files >"$root/tmp/before"

in_root dpkg -i /tmp/korvane-edit.deb
[ "$(in_root korvane-edit --version)" = "korvane-edit $version" ] || fail "korvane-edit --version"
in_root korvane-edit --help | grep -q "^usage: korvane-edit" || fail "korvane-edit --help"
in_root korvane-preset init >"$root/tmp/init.vpr" || fail "korvane-preset init"
head -1 "$root/tmp/init.vpr" | grep -q "^INIT DATA" || fail "korvane-preset init printed no preset"
in_root korvane-preset check /tmp/init.vpr || fail "korvane-preset check of init's preset"
for path in /usr/lib/udev/rules.d/70-korvane-speaker.rules /usr/share/man/man1/korvane-edit.1.gz \
  /usr/share/bash-completion/completions/korvane-preset /usr/share/doc/korvane-edit/copyright; do
  [ -f "$root$path" ] || fail "$path is not installed"
done
echo "installed: korvane-edit --version says $(in_root korvane-edit --version); korvane-preset init printed $(wc -l <"$root/tmp/init.vpr") lines"

in_root dpkg --purge korvane-edit
files >"$root/tmp/after"
if ! diff "$root/tmp/before" "$root/tmp/after"; then
  fail "the package left the files above behind, or took others"
fi
in_root dpkg-query -W korvane-edit 2>/dev/null && fail "dpkg still knows the package"
echo "purged: nothing left behind"
