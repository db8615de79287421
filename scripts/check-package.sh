#!/usr/bin/env bash
# Checks the package `make package` built in the tree $1: lintian finds no
# error and no warning beyond the ones the README explains, the programs are
# stripped, and the debug symbols are in the -dbgsym package only.
set -euo pipefail
tree=${1:-build-package}
deb=$(ls "$tree"/korvane-edit_*.deb)
echo "$deb: $(du -k "$deb" | cut -f1) KiB"

# Overrides are the README's list: tag and the reason it does not apply.
lintian --fail-on error,warning --suppress-tags-from-file packaging/lintian-suppressed "$deb"

contents=$(dpkg-deb -c "$deb")
for program in korvane-edit korvane-preset; do
  grep -q "./usr/bin/$program\$" <<<"$contents" || { echo "$program is missing from $deb" >&2; exit 1; }
done
if grep -q "/usr/lib/debug/" <<<"$contents"; then
  echo "debug symbols inside $deb" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
for program in "$work"/usr/bin/*; do
  if file "$program" | grep -q "not stripped"; then
    echo "$(basename "$program") is not stripped" >&2
    exit 1
  fi
done
echo "lintian clean, programs stripped, symbols apart"
