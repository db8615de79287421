#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need;
# `install-deps.sh programs` only what the programs need, `install-deps.sh
# package` that and what `make package` needs, `install-deps.sh windows`
# everything and what the Windows build, its tests and its installer need;
# `install-deps.sh fonts` what `make fonts` needs.
# Quick when everything is present: apt is only called for what is missing.
set -euo pipefail

programs=(
  build-essential cmake ninja-build pkg-config
  juce-modules-source
  liboscpack-dev libhidapi-dev
  libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
  libxcursor-dev libxext-dev libxcomposite-dev libasound2-dev
)
package=(dpkg-dev file lintian)
fonts=(fonttools fonts-liberation2)
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev googletest dpkg-dev patch wine64 nsis
)
everything=(
  ccache git
  clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  xvfb xauth matchbox-window-manager x11-utils imagemagick xdotool
  appstream desktop-file-utils shared-mime-info
)
case "${1:-all}" in
  programs) packages=("${programs[@]}") ;;
  package) packages=("${programs[@]}" "${package[@]}") ;;
  fonts) packages=("${fonts[@]}") ;;
  all) packages=("${programs[@]}" "${everything[@]}") ;;
  windows) packages=("${programs[@]}" "${everything[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 [programs|package|all|windows|fonts]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
