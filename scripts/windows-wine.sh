#!/usr/bin/env bash
# Runs Windows programs under Wine in the build's own Wine prefix
# (build-windows/wineprefix, or KORVANE_WINEPREFIX), made on first use.
#   windows-wine.sh PROGRAM.exe ARGS...   one program (ctest's emulator);
#                                         Wine's CR LF line ends become LF
#   windows-wine.sh --session CMD ARGS... CMD with one Wine server kept
#                                         running for all the programs it starts
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${KORVANE_WINEPREFIX:-$root/build-windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or Gecko installer dialogs while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver

if [ ! -e "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Only the 64-bit Wine is installed: its complaint about the 32-bit
  # rundll32 is expected.
  "$wine" wineboot --init >/dev/null 2>&1 || true
  # A crash prints its backtrace and ends the program, with no dialog
  # waiting for a click that never comes.
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Every window inside one virtual desktop, as on Windows: the X window
  # manager then neither places nor resizes the program's own windows (it
  # would stretch an alert over the whole screen), and focus stays Wine's.
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024 /f >/dev/null 2>&1
  "$server" -w
fi

if [ "${1:-}" = --session ]; then
  shift
  "$server" -p
  status=0
  "$@" || status=$?
  "$server" -k 2>/dev/null || true
  exit $status
fi

# Through files, not pipes: the Wine services the first program starts
# inherit its output and would hold a pipe open long after it ended.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
"$wine" "$@" >"$out" 2>"$err" </dev/null || status=$?
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit $status
