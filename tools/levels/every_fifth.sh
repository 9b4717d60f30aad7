#!/bin/sh
# Writes every fifth record of a level file into another (record k of the
# sample is level 5k), for the shipped levels' check under the sanitizers,
# where a proof runs much slower.
# Usage: every_fifth.sh LEVELS.DAT SAMPLE.DAT
set -eu
count=$(( $(wc -c < "$1") / 255 ))
: > "$2"
level=5
while [ "$level" -le "$count" ]; do
  dd if="$1" of="$2" bs=255 skip=$((level - 1)) seek=$((level / 5 - 1)) count=1 conv=notrunc status=none
  level=$((level + 5))
done
