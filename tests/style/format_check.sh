#!/usr/bin/env bash
# The format check catches a misformatted file and passes the same file once clang-format has
# formatted it, wherever the file lies (the tree's .clang-format applies).
set -euo pipefail
check=$(dirname "$0")/../../scripts/check-format.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'int  add( int a,int b ){return a+b ;}\n' >"$work/misformatted.cpp"
if bash "$check" "$work/misformatted.cpp" 2>"$work/out.txt"; then
  echo "FAIL: the check passed a misformatted file" >&2
  exit 1
fi
grep -q "misformatted.cpp" "$work/out.txt" || { echo "FAIL: the check did not name the file" >&2; exit 1; }
clang-format --style="file:$(dirname "$0")/../../.clang-format" -i "$work/misformatted.cpp"
bash "$check" "$work/misformatted.cpp" >/dev/null || { echo "FAIL: the check refused a formatted file" >&2; exit 1; }
echo "format check: 2 passed, 0 failed"
