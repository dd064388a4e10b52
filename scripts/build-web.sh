#!/usr/bin/env bash
# Builds the browser release of Lanternfall (WebAssembly) on Debian 12 with Debian's Emscripten:
#   1. installs Emscripten, Chromium and the build tools with apt-get;
#   2. builds SDL2, FreeType, libpng, zlib and mpg123 with Emscripten from Debian's own source
#      packages of the installed release (apt-get source), once, into a cache folder outside the
#      clone; each library is stamped with its source version and rebuilt only when that changes
#      (Emscripten's "ports" download from the internet and are not used);
#   3. cross-builds the game and the replay driver into build-web/;
#   4. packs dist/Lanternfall-<version>-web.zip: index.html, the .js, .wasm and data files and the
#      licences, ready for any static web host.
# Safe to run again; asks nothing. Each stage prints its wall time.
#
# LANTERNFALL_WEB_CACHE  the cache folder (default ~/.cache/lanternfall-web)
# BUILD_DIR_WEB          the build folder (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
jobs=$(nproc)
cache=${LANTERNFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lanternfall-web}
export LANTERNFALL_WEB_CACHE=$cache
build=${BUILD_DIR_WEB:-build-web}
# Other apt clients may hold the lock for a while (unattended upgrades, a parallel job): wait.
apt_get() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    $SUDO apt-get -o DPkg::Lock::Timeout=300 "$@" && return 0
    echo "build-web: apt-get $1 failed (try $i), trying again" >&2
    sleep 20
  done
  return 1
}
# Debian's node does not search its own module folder, which Emscripten's optimiser needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

stage_start=0
stage() {
  stage_name=$1
  stage_start=$(date +%s)
  echo "== build-web: $stage_name"
}
stage_done() {
  echo "== build-web: $stage_name took $(($(date +%s) - stage_start)) s"
}

# ---- 1. tools ------------------------------------------------------------------------------------
stage "installing Emscripten, Chromium and the build and test tools"
packages=(emscripten chromium nodejs cmake ninja-build pkg-config dpkg-dev zip unzip python3 python3-pil)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-web: installing ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
command -v npm >/dev/null || { apt_get install -y -qq --no-install-recommends npm; }
stage_done

# ---- 2. third-party libraries ---------------------------------------------------------------------
# name of a Debian -dev package of the host -> its source package and version (the same release
# the Linux build links).
dev_packages=(libsdl2-dev libfreetype-dev libpng-dev libmpg123-dev zlib1g-dev)
# Bumped whenever a recipe below changes, so that the cache is rebuilt: all libraries, or one.
recipe=1
declare -A library_recipe=([mpg123]=2)

stage "third-party libraries for the web"
if ! dpkg-query -W -f='${Status}' libsdl2-dev 2>/dev/null | grep -q "install ok installed"; then
  bash scripts/install-deps.sh
fi
# A deb-src entry beside every deb entry of the machine's own apt sources (as the Windows build
# adds them), so that apt-get source fetches from the same mirror and release.
if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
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
  apt_get update -qq
fi

# The files a source package's .dsc lists, with their SHA-256, less the detached signatures.
dsc_files() {
  awk '/^Checksums-Sha256:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $1 "  " $3 }' "$1" | grep -v '\.asc$'
}
# Complete when every upstream tarball is there with its checksum (the Debian packaging tarball
# only brings Debian's patches: without it the library is built from the upstream tarballs).
source_complete() {
  [ -f "$1" ] && (cd "$(dirname "$1")" && dsc_files "$1" | grep -v '\.debian\.tar\.' | sha256sum -c --quiet - >/dev/null 2>&1)
}
# Unpacks a source package as dpkg-source -x would, without needing the signatures.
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
          echo "build-web: $f is missing: $(basename "$dsc" .dsc) is built without Debian's patches" >&2
        fi
        ;;
      *.diff.gz) zcat "$dir/$f" | patch -d "$dest" -p1 -s ;;
      *.tar.*) tar -xf "$dir/$f" -C "$dest" --strip-components=1 ;;
    esac
  done < <(dsc_files "$dsc")
  if [ -f "$dest/debian/patches/series" ]; then
    while read -r p opts; do
      case $p in '' | '#'*) continue ;; esac
      patch -d "$dest" ${opts:--p1} -s -N <"$dest/debian/patches/$p" || true
    done <"$dest/debian/patches/series"
  fi
}

srcdir=$cache/sources
mkdir -p "$srcdir"
declare -A src_version=()
for dev in "${dev_packages[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev")
  name=${line%% *}
  installed=${line#* }
  candidates=$(apt-cache showsrc --only-source "$name" | sed -n 's/^Version: //p' | sort -u | while read -r v; do
    if [ "$v" = "$installed" ]; then echo "1 $v"; else echo "0 $v"; fi
  done | sort -k1,1r -k2,2Vr | cut -d' ' -f2)
  chosen=""
  for v in $candidates; do
    if source_complete "$srcdir/${name}_${v#*:}.dsc"; then chosen=$v; break; fi
    (cd "$srcdir" && apt-get source -qq --download-only --only-source "$name=$v" >"$srcdir/$name.log" 2>&1) || true
    if source_complete "$srcdir/${name}_${v#*:}.dsc"; then
      chosen=$v
      break
    fi
  done
  [ -n "$chosen" ] || { cat "$srcdir/$name.log" >&2; echo "build-web: no source package for $name" >&2; exit 1; }
  src_version[$name]=$chosen
done

emcc_version=$(emcc -dumpversion 2>/dev/null | head -1)
prefix=$cache/emscripten-$emcc_version
export LANTERNFALL_WEB_PREFIX=$prefix
mkdir -p "$prefix/.built" "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/licenses"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=""
work=$cache/work
built_now=0
# Size-optimised, as the game itself is built.
export CFLAGS="-O2"

# library NAME BUILDER: unpacks NAME's source and runs BUILDER in it unless its stamp is there.
# The stamp goes last, so an interrupted build is redone.
library() {
  local name=$1 builder=$2
  local version=${src_version[$name]}
  local stamp="$prefix/.built/$name=${version#*:}-r${library_recipe[$name]:-$recipe}"
  if [ -f "$stamp" ]; then
    echo "-- $name $version (built before)"
    return 0
  fi
  local t0
  t0=$(date +%s)
  rm -rf "$work/$name"
  mkdir -p "$work"
  extract_source "$srcdir/${name}_${version#*:}.dsc" "$work/$name" >"$work/$name-source.log" 2>&1 ||
    { cat "$work/$name-source.log"; exit 1; }
  "$builder" "$name" "${version#*:}" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; exit 1; }
  local f
  for f in debian/copyright COPYING LICENSE LICENSE.txt LICENSE.md COPYING.txt; do
    if [ -f "$work/$name/$f" ]; then
      cp "$work/$name/$f" "$prefix/licenses/$name.copyright"
      break
    fi
  done
  rm -f "$prefix/.built/$name="*
  touch "$stamp"
  rm -rf "$work/$name"
  built_now=$((built_now + 1))
  echo "-- $name $version ($(($(date +%s) - t0)) s)"
}

# A pkg-config file for a library built here.
write_pc() { # MODULE VERSION LIBS [CFLAGS]
  local cflags='-I${includedir}'
  [ $# -ge 4 ] && cflags=$4
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for Emscripten
Version: $2
Libs: $3
Cflags: $cflags
PC
}

upstream() { echo "$1" | sed -E 's/[-+~].*//'; }

# Compiles a list of C files into one static library, two at a time (every file is one process).
# Returns non-zero when any file fails (the builders run where set -e does not reach).
compile_library() { # NAME OUT.a [cflags...] -- files...
  local name=$1 out=$2
  shift 2
  local objdir=$work/$name/_obj
  mkdir -p "$objdir"
  : >"$objdir/flags.rsp"
  while [ "$1" != "--" ]; do
    printf '%s\n' "$1" >>"$objdir/flags.rsp"
    shift
  done
  shift
  local n=0 f
  for f in "$@"; do
    n=$((n + 1))
    echo "$f $objdir/$n.o"
  done >"$objdir/list"
  # shellcheck disable=SC2016
  xargs -P "$jobs" -L 1 sh -c 'emcc @"$0" -c "$1" -o "$2" || exit 255' "$objdir/flags.rsp" <"$objdir/list" || return 1
  rm -f "$out"
  emar rcs "$out" "$objdir"/*.o || return 1
}

# zlib: its CMake file wants a Windows resource Debian's tarball lacks; its few sources are
# compiled directly.
build_zlib() {
  local d=$work/$1
  compile_library "$1" "$prefix/lib/libz.a" -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c ||
    return 1
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/" || return 1
  write_pc zlib "$(upstream "$2")" "-L\${libdir} -lz"
}

emcmake_build() { # NAME [cmake args...]
  local name=$1
  shift
  emcmake cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -Wno-dev "$@" &&
    cmake --build "$work/$name/_build" -j"$jobs" &&
    cmake --install "$work/$name/_build"
}

build_libpng() {
  emcmake_build "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

build_freetype() {
  emcmake_build "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

# mpg123: its CMake files run a whole-program link for every check (over 40 minutes on a busy
# 2-core machine) and misread the type sizes under Emscripten. Its configuration for wasm32 is
# written here and its portable C sources (the generic decoder with float samples, as the CMake
# build picks for an unknown processor) are compiled directly.
build_mpg123() {
  local d=$work/$1 version
  version=$(upstream "$2")
  mkdir -p "$d/_gen"
  cat >"$d/_gen/config.h" <<CONFIG
#define ACCURATE_ROUNDING 1
#define DEFAULT_OUTPUT_MODULE "dummy"
#define FRAME_INDEX 1
#define GAPLESS 1
#define HAVE_ATOLL 1
#define HAVE_DIRENT_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_LOCALE_H 1
#define HAVE_SETLOCALE 1
#define HAVE_STDIO_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRERROR 1
#define HAVE_STRING_H 1
#define HAVE_STRINGS_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_UNISTD_H 1
#define IEEE_FLOAT 1
#define INDEX_SIZE 1000
#define LFS_ALIAS_BITS 64
#define LT_MODULE_EXT ".so"
#define NO_MOREINFO 1
#define PACKAGE_NAME "mpg123"
#define PACKAGE_VERSION "$version"
#define PKGLIBDIR "lib/mpg123"
#define SIZEOF_LONG 4
#define SIZEOF_OFF_T 8
#define STDERR_FILENO 2
#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#define USE_NEW_HUFFTABLE 1
#define _FILE_OFFSET_BITS 64
#define lfs_alias_t off_t
CONFIG
  local api
  api=$(sed -nE 's/^API_VERSION=([0-9]+).*/\1/p' "$d/configure.ac" | head -1)
  [ -n "$api" ] || api=$(sed -nE 's/.*m4_define\(\[MPG123_API_VERSION\], *\[?([0-9]+).*/\1/p' "$d/configure.ac" | head -1)
  [ -n "$api" ] || { echo "build-web: mpg123's API version not found in configure.ac"; return 1; }
  sed -e "s/@PACKAGE_VERSION@/$version/" -e "s/@API_VERSION@/$api/" -e 's/@INCLUDE_STDLIB_H@/#include <stdlib.h>/' \
    -e 's|@INCLUDE_SYS_TYPE_H@|#include <sys/types.h>|' -e 's/@BUILD_NO_LARGENAME@/0/' \
    "$d/src/libmpg123/mpg123.h.in" >"$d/_gen/mpg123.h" || return 1
  local s=$d/src/libmpg123
  compile_library "$1" "$prefix/lib/libmpg123.a" -O2 -I"$d/_gen" -I"$d/src" -I"$d/src/compat" -I"$s" \
    -DOPT_GENERIC -DREAL_IS_FLOAT -DNOXFERMEM -- \
    "$s"/{parse,frame,format,dct64,equalizer,id3,optimize,readers,tabinit,libmpg123,index,icy,icy2utf8}.c \
    "$s"/{layer1,layer2,layer3,lfs_alias,ntom,synth_8bit,synth,synth_s32,synth_real,stringbuf,feature}.c \
    "$d"/src/compat/{compat,compat_str}.c || return 1
  cp "$d/_gen/mpg123.h" "$s/fmt123.h" "$prefix/include/" || return 1
  write_pc libmpg123 "$version" "-L\${libdir} -lmpg123"
}

# SDL2: its configure script and CMake file link a whole program for each of hundreds of checks
# (tens of minutes here). SDL carries its own configuration header for Emscripten
# (SDL_config_emscripten.h), so its sources are compiled directly: the core, and of the backends
# those that header turns on.
build_libsdl2() {
  local d=$work/$1
  local files=()
  mapfile -t files < <(
    cd "$d" && {
      ls src/*.c
      ls src/atomic/*.c src/cpuinfo/*.c src/dynapi/*.c src/events/*.c src/file/*.c src/haptic/*.c \
        src/joystick/*.c src/libm/*.c src/locale/*.c src/misc/*.c src/power/*.c src/render/*.c \
        src/render/software/*.c src/render/opengles2/*.c src/sensor/*.c src/stdlib/*.c src/thread/*.c \
        src/timer/*.c src/video/*.c src/video/yuv2rgb/*.c src/audio/*.c
      ls src/audio/emscripten/*.c src/audio/dummy/*.c src/audio/disk/*.c
      ls src/filesystem/emscripten/*.c src/haptic/dummy/*.c src/joystick/emscripten/*.c
      ls src/joystick/virtual/*.c 2>/dev/null || true
      ls src/loadso/dlopen/*.c src/locale/emscripten/*.c src/misc/emscripten/*.c src/power/emscripten/*.c
      ls src/sensor/dummy/*.c src/thread/generic/*.c src/timer/unix/*.c src/video/emscripten/*.c
      ls src/video/dummy/*.c src/main/dummy/*.c 2>/dev/null || true
    } | sed "s|^|$d/|"
  )
  compile_library "$1" "$prefix/lib/libSDL2.a" -O2 -I"$d/include" -- "${files[@]}" || return 1
  mkdir -p "$prefix/include/SDL2"
  cp "$d"/include/*.h "$prefix/include/SDL2/" || return 1
  write_pc sdl2 "$(upstream "$2")" "-L\${libdir} -lSDL2" "-I\${includedir}/SDL2 -D_REENTRANT"
}

library zlib build_zlib
library libpng1.6 build_libpng
library freetype build_freetype
library mpg123 build_mpg123
library libsdl2 build_libsdl2
echo "build-web: $built_now libraries built now, in $prefix"
stage_done

# ---- 3. cross-build -----------------------------------------------------------------------------
stage "cross-building the game and the replay driver"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/emscripten.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLANTERNFALL_WERROR=ON -DVARNEL_EXTRA_CODECS=OFF -DLANTERNFALL_TESTS=OFF \
  "${launcher[@]}" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"$jobs" --target lanternfall lanternfall-replay
stage_done

# ---- 4. the zip ---------------------------------------------------------------------------------
stage "packing the zip"
version=$(sed -nE 's/^project\(Lanternfall VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=Lanternfall-$version-web
staging=$build/dist/$name
rm -rf "$staging"
mkdir -p "$staging/licenses" dist
cp "$build/lanternfall.js" "$build/lanternfall.wasm" "$staging/"
wasm_size=$(stat -c %s "$staging/lanternfall.wasm")
sed "s/var WASM_SIZE = 0;/var WASM_SIZE = $wasm_size;/" packaging/web/index.html >"$staging/index.html"
cp packaging/icons/lanternfall-128.png "$staging/icon.png"
[ -f LICENSE ] && cp LICENSE "$staging/LICENSE.txt"
for f in assets/EngAssets/Font/*; do
  case $f in *.txt | *OFL* | *LICENSE* | *License*) cp "$f" "$staging/licenses/" ;; esac
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$staging/licenses/DejaVu.copyright" 2>/dev/null || true
cp "$prefix"/licenses/*.copyright "$staging/licenses/"
cp /usr/share/doc/emscripten/copyright "$staging/licenses/emscripten-runtime.copyright" 2>/dev/null || true
rm -f "dist/$name.zip"
(cd "$staging" && zip -q -r -X "$root/dist/$name.zip" .)
echo "build-web: dist/$name.zip ($(stat -c %s "dist/$name.zip") bytes; wasm $wasm_size bytes," \
  "$(gzip -9 -c "$staging/lanternfall.wasm" | wc -c) gzip'ed)"
stage_done
