#!/usr/bin/env bash
# Runs every benchmark program, then prints the figure lines ("name: value")
# that the programs wrote, all together at the end so a script can read them.
set -euo pipefail
build=${1:-build}
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for b in "$build"/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  KORVANE_FIGURES="$figures" scripts/with-xvfb.sh "$b"
done
echo
cat "$figures"
