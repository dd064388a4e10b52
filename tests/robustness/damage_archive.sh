#!/usr/bin/env bash
# Writes a damaged copy of an asset archive, cut short the way an interrupted copy leaves it.
#   damage_archive.sh ARCHIVE OUT index|data
#   index: only the first 200 bytes (the header and part of the first record);
#   data:  the first 60 % (the whole index, the entries past that point lost).
set -euo pipefail
in=$1
out=$2
case $3 in
index) keep=200 ;;
data) keep=$(($(stat -c %s "$in") * 6 / 10)) ;;
*) exit 2 ;;
esac
head -c "$keep" "$in" >"$out"
