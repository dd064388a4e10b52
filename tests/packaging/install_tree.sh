#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the tree that desktops and packagers expect.
# Usage: install_tree.sh BUILD_DIR PREFIX APP_ID SOURCE_DIR BINDIR LIBEXECDIR DATADIR DOCDIR
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1 prefix=$2 id=$3 source=$4 bindir=$5 libexecdir=$6 datadir=$7 docdir=$8

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

launcher=$prefix/$bindir/lanternfall
game=$prefix/$libexecdir/lanternfall/lanternfall
[ -x "$launcher" ] || fail "no launcher at $launcher"
[ -x "$game" ] || fail "no game binary at $game"
# The launcher is a script that finds the game by a path relative to itself.
head -n1 "$launcher" | grep -qx '#!/bin/sh' || fail "the launcher is not a shell script"
target=$(sed -n 's|^exec "\$here/\(.*\)" "\$@"$|\1|p' "$launcher")
[ -n "$target" ] || fail "the launcher does not exec the game with its arguments"
[ "$(readlink -f "$prefix/$bindir/$target")" = "$(readlink -f "$game")" ] ||
  fail "the launcher points at $target, not at the game"

desktop=$prefix/$datadir/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
grep -qx "Exec=$launcher" "$desktop" || fail "desktop entry does not start $launcher: $(grep Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon is not $id"
grep -qx "StartupWMClass=$id" "$desktop" || fail "desktop entry window class is not $id"
grep -qx "Categories=Game;AdventureGame;" "$desktop" || fail "desktop entry categories"

metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "metainfo has no OARS rating"
grep -q '<project_license>MIT AND CC-BY-4.0 AND OFL-1.1 AND Bitstream-Vera</project_license>' "$metainfo" ||
  fail "metainfo names no project licence"
! grep -q '\.example[/"<]' "$metainfo" || fail "metainfo points at a placeholder address"

# The manual page and the changelog compressed, the copyright file in Debian's format.
gzip -t "$prefix/share/man/man6/lanternfall.6.gz" || fail "no compressed manual page"
zcat "$prefix/share/man/man6/lanternfall.6.gz" | grep -q '^\.SH CONTROLS' || fail "the manual page has no controls"
gzip -t "$prefix/$docdir/changelog.gz" || fail "no compressed changelog"
head -n1 "$prefix/$docdir/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"

for size in 48 128 256; do
  icon=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no $size pixel icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
svg=$prefix/$datadir/icons/hicolor/scalable/apps/$id.svg
grep -q '<svg ' "$svg" || fail "no scalable icon"

licences=0
for licence in "$source"/assets/EngAssets/Font/LICENSE-* "$source"/engine/font/resources/LICENSE-*; do
  [ -e "$licence" ] || continue
  licences=$((licences + 1))
  cmp -s "$licence" "$prefix/$docdir/fonts/$(basename "$licence")" || fail "font licence $(basename "$licence") not installed"
done

[ "$licences" -gt 0 ] || fail "no font licence found in the sources"

# The screen recording's encoder module beside the game, where the game looks for it.
[ -f "$prefix/$libexecdir/lanternfall/libvarnel_video.so" ] || fail "no video encoder module beside the game"

# The launcher's arguments reach the game: --version and --help answer and end before the engine
# starts (no display is needed, and no log is written).
home=$(dirname "$prefix")/version-home
rm -rf "$home"
version=$(env -u DISPLAY -u XDG_DATA_HOME HOME="$home" "$launcher" --version) || fail "launcher --version failed"
[[ $version == "Lanternfall "[0-9]* ]] || fail "launcher --version printed: $version"
env -u DISPLAY -u XDG_DATA_HOME HOME="$home" "$launcher" --help | grep -q '^Usage: lanternfall' ||
  fail "launcher --help printed no usage"
[ -z "$(find "$home" -name '*_log.html')" ] || fail "--version or --help started the engine (a log was written)"

# Nothing else: two programs, the encoder module, the entry, the metainfo, four icons, the manual
# page, the changelog, the copyright file and the font licences.
count=$(find "$prefix" -type f | wc -l)
[ "$count" -eq $((12 + licences)) ] || fail "unexpected files: $(find "$prefix" -type f)"
echo "installed tree complete: $count files under $prefix"
