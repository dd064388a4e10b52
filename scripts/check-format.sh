#!/usr/bin/env bash
# Fails when a C++ file of the tree (or each FILE given) differs from what clang-format makes of it
# with the tree's .clang-format; prints the offending lines. Takes seconds, so the test command
# runs it before the build.
# Usage: check-format.sh [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The formatting differs between clang-format releases; the tree follows Debian 12's (14).
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang-format >/dev/null
  format=$(command -v clang-format)
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  cd "$root"
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.c' '*.cc')
fi
if ! "$format" --dry-run --Werror --style="file:$root/.clang-format" "${files[@]}" 2>"${TMPDIR:-/tmp}/check-format.$$"; then
  head -40 "${TMPDIR:-/tmp}/check-format.$$" >&2
  rm -f "${TMPDIR:-/tmp}/check-format.$$"
  echo "check-format: files above are not formatted; run: clang-format -i FILE..." >&2
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/check-format.$$"
echo "check-format: ${#files[@]} files formatted as .clang-format says"
