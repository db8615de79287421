#!/usr/bin/env bash
# Everything the Windows build needs, from Debian only: the MinGW-w64
# compiler, Wine and NSIS as packages, and MinGW builds of libpng,
# libjpeg-turbo, hidapi, oscpack and GoogleTest made from Debian's sources
# into PREFIX (default build-windows/prefix). The prefix is kept and reused:
# it is rebuilt only when this script or its patches change.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=$(realpath -m "${1:-build-windows/prefix}")
jobs=${JOBS:-4}

scripts/install-deps.sh windows

stamp="$prefix/.built-$(cat scripts/windows-deps.sh packaging/windows/patches/* | sha256sum | cut -c1-16)"
[ -e "$stamp" ] && exit 0

work=$(realpath -m "$prefix/../third-party")
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src" "$work/apt/lists/partial" "$work/apt/parts"

# apt-get source needs a deb-src entry. The script keeps its own: the
# machine's first Debian entry turned into a deb-src one, with a private
# package list, so the system's apt configuration is never touched.
awk 'BEGIN{RS=""} NR==1{print; exit}' /etc/apt/sources.list.d/debian.sources |
  sed -e '1s/^Types: deb$/Types: deb-src/' -e '/^Suites:/s/ .*/ bookworm/' \
    >"$work/apt/parts/deb-src.sources"
apt_private=(-q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/parts"
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
apt-get "${apt_private[@]}" update >/dev/null
(cd "$work/src" && apt-get "${apt_private[@]}" source libpng1.6 libjpeg-turbo hidapi oscpack >/dev/null 2>&1)

toolchain="$root/cmake/toolchains/mingw64-posix.cmake"
export KORVANE_WINDOWS_PREFIX="$prefix"
mingw_cmake() { # source build-folder options...
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$work/build/$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev "$@" >/dev/null
  cmake --build "$work/build/$build" -j "$jobs" >/dev/null
  cmake --install "$work/build/$build" >/dev/null
}
src() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -1; }
zlib=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)

mingw_cmake "$(src libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF "${zlib[@]}"

# No nasm here, so no SIMD code. JUCE's JPEG reader defines JPEG_INTERNALS,
# which makes jpeglib.h include jpegint.h; and it reads jpeglib.h after
# <windows.h>, whose `boolean` must not hide libjpeg's own (the same type).
jpeg=$(src libjpeg-turbo)
mingw_cmake "$jpeg" libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cp "$jpeg/jpegint.h" "$prefix/include/"
patch -s -d "$prefix/include" -p1 <packaging/windows/patches/jconfig-boolean.diff

mingw_cmake "$(src hidapi)" hidapi -DBUILD_SHARED_LIBS=OFF -DHIDAPI_BUILD_HIDTEST=OFF

# oscpack picks a 32-bit `long` for int64 on 64-bit Windows.
osc=$(src oscpack)
patch -s -d "$osc" -p1 --binary <packaging/windows/patches/oscpack-win64-int64.diff
mkdir -p "$work/build/oscpack" "$prefix/lib" "$prefix/include/oscpack/osc" "$prefix/include/oscpack/ip"
objects=()
for f in "$osc"/osc/*.cpp "$osc"/ip/IpEndpointName.cpp "$osc"/ip/win32/*.cpp; do
  o="$work/build/oscpack/$(basename "$f" .cpp).o"
  x86_64-w64-mingw32-g++-posix -O2 -I"$osc" -c "$f" -o "$o" &
  objects+=("$o")
done
wait
x86_64-w64-mingw32-ar rcs "$prefix/lib/liboscpack.a" "${objects[@]}"
cp "$osc"/osc/*.h "$prefix/include/oscpack/osc/"
cp "$osc"/ip/*.h "$prefix/include/oscpack/ip/"

mingw_cmake /usr/src/googletest googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

rm -rf "$work"
touch "$stamp"
