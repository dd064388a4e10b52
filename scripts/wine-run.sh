#!/usr/bin/env bash
# Runs a Windows program under Wine without asking anything: a prefix of our own outside the
# clone (made on first use), no Mono or Gecko installers, Wine's own chatter off.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${LANTERNFALL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lanternfall-windows}/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$loader" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w 2>/dev/null || wineserver -w 2>/dev/null || true
fi
exec "$loader" "$@"
