#!/bin/sh
# Writes the README's generated tables: the keys of play (from the key tables
# in src/play/key_table.cpp) and the kinds of level (from Kinds in
# src/generate/level_kinds.cpp), each between its marker comments in
# README.md, as farbstapel-readme-tables prints them. Run it after a change
# to either table; ./test fails while README.md holds anything else there.
# Usage: tools/docs/readme_tables.sh BUILD_DIR          build the program, rewrite README.md
#        tools/docs/readme_tables.sh --check BUILD_DIR  only compare (the test)
set -eu
check=
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--check] BUILD_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
program="$build/tools/docs/farbstapel-readme-tables"
[ -n "$check" ] || cmake --build "$build" --target farbstapel-readme-tables >&2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/README.md" "$scratch/README.md"
for table in keys kinds; do
  "$program" "$table" > "$scratch/$table"
  grep -q "^<!-- $table: " "$scratch/README.md" && grep -q "^<!-- end of $table -->$" "$scratch/README.md" ||
    { echo "readme_tables.sh: README.md has no markers for the $table table" >&2; exit 1; }
  awk -v name="$table" -v body="$scratch/$table" '
    index($0, "<!-- " name ": ") == 1 { print; while ((getline line < body) > 0) print line; skip = 1; next }
    $0 == "<!-- end of " name " -->" { skip = 0 }
    !skip' "$scratch/README.md" > "$scratch/next"
  mv "$scratch/next" "$scratch/README.md"
done
if [ -n "$check" ]; then
  diff -u "$root/README.md" "$scratch/README.md" ||
    { echo "README.md's tables differ from the game's: run tools/docs/readme_tables.sh BUILD_DIR" >&2; exit 1; }
elif ! cmp -s "$root/README.md" "$scratch/README.md"; then
  cp "$scratch/README.md" "$root/README.md"
fi
