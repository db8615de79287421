#!/usr/bin/env bash
# Runs a command under a private virtual X display with a light window
# manager (JUCE's alert windows misbehave on a bare X server).
# Uses the current DISPLAY when KORVANE_USE_DISPLAY=1.
set -euo pipefail
if [ "${KORVANE_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" "${wm:-}" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY="$display"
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
