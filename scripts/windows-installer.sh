#!/usr/bin/env bash
# Builds KORVANE-Edit-Setup-<version>.exe from a Windows build (default
# build-windows) with NSIS, then tries it under Wine in a prefix of its own:
# a silent install must put the programs, the Start-menu entry and the .vpr
# association in place, a silent uninstall must take them away again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "windows-installer: no version in $build/CMakeCache.txt" >&2; exit 1; }

stage="$build/installer"
rm -rf "$stage"
mkdir -p "$stage"
for program in korvane-edit korvane-preset; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$build/bin/$program.exe"
done
cp resources/LiberationSans-LICENSE.txt "$stage/"
setup="$build/KORVANE-Edit-Setup-$version.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" packaging/windows/installer.nsi
echo "$setup: $(du -h "$setup" | cut -f1)"

# The trial install, in a Wine prefix made afresh for it.
export KORVANE_WINEPREFIX="$build/wineprefix-installer"
rm -rf "$KORVANE_WINEPREFIX"
wine() { scripts/windows-wine.sh "$@"; }
server=/usr/lib/wine/wineserver
drive="$KORVANE_WINEPREFIX/drive_c"
installed="$drive/Program Files/KORVANE Edit"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/KORVANE Edit.lnk"
failed=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "  ok: $what"; else echo "  FAILED: $what" >&2; failed=1; fi
}
absent() { ! "$@"; }
association() { wine reg query 'HKLM\Software\Classes\KORVANE.EditPreset\shell\open\command' /ve; }

wine "$setup" /S
WINEPREFIX=$KORVANE_WINEPREFIX $server -w
echo "installed:"
check "the editor" test -f "$installed/korvane-edit.exe"
check "the preset tool" test -f "$installed/korvane-preset.exe"
check "the uninstaller" test -f "$installed/uninstall.exe"
check "the Start-menu entry" test -f "$menu"
check ".vpr names the preset type" sh -c "scripts/windows-wine.sh reg query 'HKLM\\Software\\Classes\\.vpr' /ve | grep -q KORVANE.EditPreset"
check "the preset type opens the editor" sh -c "scripts/windows-wine.sh reg query 'HKLM\\Software\\Classes\\KORVANE.EditPreset\\shell\\open\\command' /ve | grep -q 'korvane-edit.exe\" \"%1\"'"
check "the installed preset tool runs" sh -c "scripts/windows-wine.sh '$installed/korvane-preset.exe' init | grep -q KVMODELCODE"

wine "$installed/uninstall.exe" /S
WINEPREFIX=$KORVANE_WINEPREFIX $server -w
echo "uninstalled:"
check "the programs" absent test -e "$installed"
check "the Start-menu entry" absent test -e "$menu"
check "the association" absent association
check "the uninstall entry" absent wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KORVANE Edit'
WINEPREFIX=$KORVANE_WINEPREFIX $server -k 2>/dev/null || true
exit $failed
