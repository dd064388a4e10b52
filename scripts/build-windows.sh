#!/usr/bin/env bash
# Builds the Windows release of Lanternfall on Debian 12 with Debian's MinGW-w64 cross compiler:
#   1. installs the cross compiler, Wine and the build tools with apt-get;
#   2. builds the third-party libraries for x86_64-w64-mingw32 from Debian's own source packages
#      of the installed release (apt-get source), once, into a cache folder outside the clone;
#      each library is stamped with its source version and rebuilt only when that changes;
#   3. cross-builds the game, the replay driver, vrapack and the unit tests into build-windows/;
#   4. packs dist/Lanternfall-<version>-windows-x64.zip.
# Safe to run again; asks nothing. Each stage prints its wall time.
#
# LANTERNFALL_WINDOWS_CACHE  the cache folder (default ~/.cache/lanternfall-windows)
# BUILD_DIR_WINDOWS          the build folder (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
jobs=$(nproc)
host=x86_64-w64-mingw32
cache=${LANTERNFALL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lanternfall-windows}
export LANTERNFALL_WINDOWS_CACHE=$cache
build=${BUILD_DIR_WINDOWS:-build-windows}
toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake

stage_start=0
stage() {
  stage_name=$1
  stage_start=$(date +%s)
  echo "== build-windows: $stage_name"
}
stage_done() {
  echo "== build-windows: $stage_name took $(($(date +%s) - stage_start)) s"
}

# ---- 1. tools ------------------------------------------------------------------------------------
stage "installing the cross compiler, Wine and the build and test tools"
packages=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  libz-mingw-w64-dev wine64 xvfb xauth meson ninja-build cmake pkg-config autoconf automake libtool
  dpkg-dev zip unzip python3
  xdotool x11-apps netpbm python3-pil
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-windows: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
stage_done

# ---- 2. third-party libraries ---------------------------------------------------------------------
# name of a Debian -dev package of the host -> its source package and version (the same release
# the Linux build links), and how each is built for Windows.
# The decoders of JPEG, JPEG 2000, WebP, TIFF, Ogg Vorbis and Opus are left out: the game's own
# files are PNG, WAVE and MP3, and building those six libraries would double this stage's time.
# The Windows build logs that such a file cannot be read (VARNEL_EXTRA_CODECS=OFF).
dev_packages=(
  libsdl2-dev libfreetype-dev libpng-dev libmpg123-dev libepoxy-dev libfmt-dev libgtest-dev
)
# Bumped whenever a recipe below changes, so that the cache is rebuilt.
recipe=1

stage "third-party libraries for Windows"
# The Linux build needs the -dev packages anyway; their source versions name what we build.
if ! dpkg-query -W -f='${Status}' libsdl2-dev 2>/dev/null | grep -q "install ok installed"; then
  bash scripts/install-deps.sh
fi
# A deb-src entry beside every deb entry of the machine's own apt sources, so that apt-get
# source fetches from the same mirror and release that the binary packages came from.
if ! apt-get source --print-uris -qq libogg >/dev/null 2>&1; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case $f in *lanternfall-src.sources) continue ;; esac
    python3 - "$f" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
out = []
for stanza in text.split("\n\n"):
    lines = stanza.strip("\n").splitlines()
    if not any(l.strip().startswith("Types:") and "deb" in l.split()[1:] for l in lines):
        continue
    fixed = ["Types: deb-src" if l.strip().startswith("Types:") else l for l in lines]
    out.append("\n".join(fixed))
if out:
    sys.stdout.write("\n\n".join(out) + "\n")
PY
  done | $SUDO tee /etc/apt/sources.list.d/lanternfall-src.sources >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^([[:space:]]*)deb([[:space:]])/\1deb-src\2/' |
      $SUDO tee /etc/apt/sources.list.d/lanternfall-src.list >/dev/null || true
  fi
  $SUDO apt-get update -qq
fi

# The source packages are downloaded once into the cache. For each library: the source of the
# installed version when the archive still serves it, else the newest of the release that it
# serves (a mirror may list a version in its index and not have its files).
# The files a source package's .dsc lists, with their SHA-256, less the detached signatures (some
# mirrors lack them; the checksums in the .dsc are what we check).
dsc_files() {
  awk '/^Checksums-Sha256:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $1 "  " $3 }' "$1" | grep -v '\.asc$'
}
# Complete when every upstream tarball is there with its checksum. The Debian packaging tarball
# only brings Debian's patches: where the mirror lacks it the library is built from the upstream
# tarballs of the same source package, and the build says so.
source_complete() {
  [ -f "$1" ] && (cd "$(dirname "$1")" && dsc_files "$1" | grep -v '\.debian\.tar\.' | sha256sum -c --quiet - >/dev/null 2>&1)
}
# Unpacks a source package as dpkg-source -x would (upstream tarballs, the debian folder, the
# patches of its series), without needing the signatures.
extract_source() { # DSC DEST
  local dsc=$1 dest=$2 dir f comp p opts
  dir=$(dirname "$dsc")
  rm -rf "$dest"
  mkdir -p "$dest"
  while read -r _ f; do
    case $f in
      *.orig.tar.*) tar -xf "$dir/$f" -C "$dest" --strip-components=1 ;;
      *.orig-*.tar.*)
        comp=${f##*.orig-}
        comp=${comp%%.tar.*}
        mkdir -p "$dest/$comp"
        tar -xf "$dir/$f" -C "$dest/$comp" --strip-components=1
        ;;
      *.debian.tar.*)
        if [ -f "$dir/$f" ]; then
          tar -xf "$dir/$f" -C "$dest"
        else
          echo "build-windows: $f is missing: $(basename "$dsc" .dsc) is built without Debian's patches" >&2
        fi
        ;;
      *.diff.gz) zcat "$dir/$f" | patch -d "$dest" -p1 -s ;;
      *.tar.*) tar -xf "$dir/$f" -C "$dest" --strip-components=1 ;;
    esac
  done < <(dsc_files "$dsc")
  if [ -f "$dest/debian/patches/series" ]; then
    while read -r p opts; do
      case $p in '' | '#'*) continue ;; esac
      patch -d "$dest" ${opts:--p1} -s -N <"$dest/debian/patches/$p"
    done <"$dest/debian/patches/series"
  fi
}

srcdir=$cache/sources
mkdir -p "$srcdir"
declare -A src_version=()
sources=()
for dev in "${dev_packages[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev")
  name=${line%% *}
  installed=${line#* }
  candidates=$( (
    apt-cache showsrc --only-source "$name" | sed -n 's/^Version: //p'
  ) | sort -u | while read -r v; do
    if [ "$v" = "$installed" ]; then echo "1 $v"; else echo "0 $v"; fi
  done | sort -k1,1r -k2,2Vr | cut -d' ' -f2)
  chosen=""
  for v in $candidates; do
    if [ -f "$srcdir/${name}_${v#*:}.dsc" ]; then chosen=$v; break; fi
    (cd "$srcdir" && apt-get source -qq --download-only --only-source "$name=$v" >"$srcdir/$name.log" 2>&1) || true
    if source_complete "$srcdir/${name}_${v#*:}.dsc"; then
      chosen=$v
      break
    fi
  done
  [ -n "$chosen" ] || { cat "$srcdir/$name.log" >&2; echo "build-windows: no source package for $name" >&2; exit 1; }
  src_version[$name]=$chosen
  sources+=("$name")
done
# Every library is built once into the prefix; a stamp named by its source version and recipe
# says it is there, so a later run builds only what changed.
prefix=$cache/mingw-$($host-gcc-posix -dumpversion)
export LANTERNFALL_WINDOWS_PREFIX=$prefix
mkdir -p "$prefix/.built" "$prefix/lib/pkgconfig" "$prefix/licenses"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=""
work=$cache/work
built_now=0

# zlib: Debian builds it for MinGW-w64 already (libz-mingw-w64-dev). Its import library stands
# beside the static one but no DLL comes with it: everything links libz.a.
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev | sed -E 's/^[0-9]+://; s/[-+].*//')
cat >"$prefix/lib/pkgconfig/zlib.pc" <<ZLIB_PC
prefix=/usr/$host
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $zlib_version
Libs: \${libdir}/libz.a
Cflags: -I\${includedir}
ZLIB_PC

# library NAME BUILDER [args...]: unpacks NAME's source and runs BUILDER in it unless its stamp is
# there. The stamp goes last, so an interrupted build is redone.
library() {
  local name=$1 builder=$2
  shift 2
  local version=${src_version[$name]}
  local stamp="$prefix/.built/$name=${version#*:}-r$recipe"
  if [ -f "$stamp" ]; then
    echo "-- $name $version (built before)"
    return 0
  fi
  echo "-- $name $version"
  rm -rf "$work"
  mkdir -p "$work"
  extract_source "$srcdir/${name}_${version#*:}.dsc" "$work/$name" >"$work/$name-source.log" 2>&1 ||
    { cat "$work/$name-source.log"; exit 1; }
  "$builder" "$name" "$@" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  # The licence: Debian's copyright file, or the upstream one where the packaging is missing.
  local f
  for f in debian/copyright COPYING LICENSE LICENSE.txt LICENSE.md COPYING.txt; do
    if [ -f "$work/$name/$f" ]; then
      cp "$work/$name/$f" "$prefix/licenses/$name.copyright"
      break
    fi
  done
  rm -f "$prefix/.built/$name="*
  touch "$stamp"
  rm -rf "$work"
  built_now=$((built_now + 1))
}

cmake_build() { # NAME [cmake args...]
  local name=$1
  shift
  cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DZLIB_LIBRARY=/usr/$host/lib/libz.a \
    -DZLIB_INCLUDE_DIR=/usr/$host/include -Wno-dev "$@" &&
    cmake --build "$work/$name/_build" -j"$jobs" &&
    cmake --install "$work/$name/_build"
}

meson_build() { # NAME [meson options...]
  local name=$1
  shift
  cat >"$work/meson-cross.txt" <<MESON_CROSS
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkg-config = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
MESON_CROSS
  meson setup "$work/$name/_build" "$work/$name" --cross-file "$work/meson-cross.txt" --prefix "$prefix" \
    --libdir lib --buildtype release --default-library static "$@" &&
    ninja -C "$work/$name/_build" -j"$jobs" install
}

autotools_build() { # NAME [configure args...]
  local name=$1
  shift
  (cd "$work/$name" && ./configure --host=$host --prefix="$prefix" CC=$host-gcc-posix "$@" &&
    make -j"$jobs" && make install)
}

library libsdl2 cmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
library libpng1.6 cmake_build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
library freetype cmake_build -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
library fmtlib cmake_build -DFMT_TEST=OFF -DFMT_DOC=OFF
library libepoxy meson_build -Dtests=false -Ddocs=false -Degl=no -Dglx=no -Dx11=false
# mpg123 (LGPL) is linked as a DLL shipped beside the game, so that players may replace it.
library mpg123 autotools_build --enable-shared --disable-static --disable-components --enable-libmpg123 \
  --disable-modules --with-cpu=x86-64
library googletest cmake_build -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
echo "build-windows: $built_now libraries built now, in $prefix"
stage_done

# ---- 3. cross-build -----------------------------------------------------------------------------
stage "cross-building the game, the replay driver and vrapack"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig:/usr/$host/lib/pkgconfig
export PKG_CONFIG_PATH=""
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DLANTERNFALL_WERROR=ON -DVARNEL_EXTRA_CODECS=OFF "${launcher[@]}" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
# The build's own tools (message table, archive packer) run under Wine during the build and use
# the compiler's runtime DLLs; the game and the replay driver link that runtime statically.
mkdir -p "$build"
cp /usr/lib/gcc/$host/"$($host-gcc-posix -dumpversion)"/{libgcc_s_seh-1.dll,libstdc++-6.dll} \
  /usr/$host/lib/libwinpthread-1.dll "$build/"
# What the zip and the Wine tests need first; the unit tests after the zip is packed.
cmake --build "$build" -j"$jobs" --target lanternfall lanternfall-replay vrapack
cp "$prefix"/bin/libmpg123-*.dll "$build/"
stage_done

# ---- 4. the zip ---------------------------------------------------------------------------------
stage "packing the zip"
version=$(sed -nE 's/^project\(Lanternfall VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=Lanternfall-$version-windows-x64
staging=$build/dist/$name
rm -rf "$staging"
mkdir -p "$staging/licenses" dist
cp "$build/lanternfall.exe" "$staging/"
$host-strip --strip-debug "$staging/lanternfall.exe"
# Every DLL the game imports that is not part of Windows: mpg123, and the runtime pieces that
# the libraries' own link lines ask for as DLLs (zlib, winpthreads).
runtime_dirs=("$prefix/bin" "/usr/$host/lib" "/usr/lib/gcc/$host/$($host-gcc-posix -dumpversion)")
for dll in $($host-objdump -p "$staging/lanternfall.exe" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
  for dir in "${runtime_dirs[@]}"; do
    if [ -f "$dir/$dll" ]; then
      cp "$dir/$dll" "$staging/"
      cp "$dir/$dll" "$build/"
      break
    fi
  done
done
echo "build-windows: the zip's DLLs: $(cd "$staging" && ls ./*.dll | tr '\n' ' ')"
# Windows line ends, for the oldest Notepad too.
sed 's/$/\r/' packaging/windows/README-Windows.txt >"$staging/README.txt"
[ -f LICENSE ] && cp LICENSE "$staging/LICENSE.txt"
for f in assets/EngAssets/Font/*; do
  case $f in *.txt | *OFL* | *LICENSE* | *License*) cp "$f" "$staging/licenses/" ;; esac
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$staging/licenses/DejaVu.copyright" 2>/dev/null || true
cp "$prefix"/licenses/*.copyright "$staging/licenses/"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$staging/licenses/zlib.copyright" 2>/dev/null || true
cp /usr/share/doc/mingw-w64-common/copyright "$staging/licenses/mingw-w64.copyright" 2>/dev/null || true
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$staging/licenses/gcc-runtime.copyright" 2>/dev/null || true
rm -f "dist/$name.zip"
(cd "$build/dist" && zip -q -r -X "$root/dist/$name.zip" "$name")
echo "build-windows: dist/$name.zip ($(stat -c %s "dist/$name.zip") bytes)"
stage_done

stage "cross-building the unit tests"
cmake --build "$build" -j"$jobs"
stage_done
