#!/usr/bin/env bash
# Builds the Debian package with CPack from the build tree and checks its contents and control
# fields. (Installing it system-wide is left to a person on a machine of their own.)
# Usage: debian_package.sh BUILD_DIR WORK_DIR APP_ID BINDIR LIBEXECDIR DATADIR DOCDIR
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1 work=$2 id=$3 bindir=$4 libexecdir=$5 datadir=$6 docdir=$7

rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt" >&2; fail "cpack failed"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents.txt"
expect=(
  "/usr/$bindir/lanternfall"
  "/usr/$libexecdir/lanternfall/lanternfall"
  "/usr/$libexecdir/lanternfall/libvarnel_video.so"
  "/usr/$datadir/applications/$id.desktop"
  "/usr/$datadir/metainfo/$id.metainfo.xml"
  "/usr/$datadir/icons/hicolor/48x48/apps/$id.png"
  "/usr/$datadir/icons/hicolor/128x128/apps/$id.png"
  "/usr/$datadir/icons/hicolor/256x256/apps/$id.png"
  "/usr/$datadir/icons/hicolor/scalable/apps/$id.svg"
  "/usr/$docdir/fonts/LICENSE-MPLUS.txt"
  "/usr/$docdir/copyright"
  "/usr/$docdir/changelog.gz"
  "/usr/share/man/man6/lanternfall.6.gz"
)
for path in "${expect[@]}"; do
  grep -qx "$path" "$work/contents.txt" || fail "$path missing from the package"
done
grep -v '^/usr/' "$work/contents.txt" && fail "files outside /usr"

[ "$(dpkg-deb -f "$deb" Package)" = lanternfall ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
[[ $(dpkg-deb -f "$deb" Maintainer) =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] ||
  fail "Maintainer is not Name <address>: $(dpkg-deb -f "$deb" Maintainer)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libc6 libgl1; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# FFmpeg is loaded only when a recording starts: recommended, not required.
[[ $depends != *libavcodec* ]] || fail "Depends names FFmpeg: $depends"
[[ $(dpkg-deb -f "$deb" Recommends) == *libavcodec* ]] || fail "Recommends lacks FFmpeg"

# Inside the package the desktop entry starts the launcher at its final place.
dpkg-deb -x "$deb" "$work/root"
grep -qx "Exec=/usr/$bindir/lanternfall" "$work/root/usr/$datadir/applications/$id.desktop" ||
  fail "packaged desktop entry: $(grep Exec= "$work/root/usr/$datadir/applications/$id.desktop")"

# What a distribution's checks say of it: no error from lintian (warnings are explained in
# packaging/README.md).
if command -v lintian >/dev/null; then
  lintian --no-cfg --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian found errors"; }
  cat "$work/lintian.txt"
fi
echo "package $(basename "$deb") complete"
