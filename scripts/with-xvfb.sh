#!/usr/bin/env bash
# Runs a command under a private virtual X display with a light window
# manager (JUCE's alert windows misbehave on a bare X server).
# Uses the current DISPLAY when KORVANE_USE_DISPLAY=1.
set -euo pipefail
if [ "${KORVANE_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

# Xvfb picks a free display number itself (-displayfd), so that several runs
# started at once never share, and then lose, one display.
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" "${wm:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$numberFile"; }
trap cleanup EXIT
for _ in $(seq 1 200); do [ -s "$numberFile" ] && break; sleep 0.05; done
[ -s "$numberFile" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$numberFile")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
# The window manager has been seen to crash while many test windows come and
# go at once; without it focus and dialogs behave differently, so it is
# started again for as long as the display lives.
(
  while kill -0 "$xvfb" 2>/dev/null; do
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 || true
    sleep 0.1
  done
) 2>/dev/null &
wm=$!
# Windows made before the manager has announced itself miss its atoms (X errors).
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
