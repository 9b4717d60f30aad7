#!/usr/bin/env bash
# ./play in a copy of its tree with a small stand-in for the game, so that
# the build takes a second: one line and Ninja's progress on standard error
# when it builds, nothing when up to date, and standard output for the
# command's line alone.
#
#   tests/play/play_script_test.sh <source dir>
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tree="$scratch/tree"
mkdir -p "$tree/tools" "$tree/src" "$tree/data"
cp "$source/play" "$tree/"
cp "$source/tools/install-deps.sh" "$tree/tools/"
printf '%-255s' 2110211 >"$tree/data/levels.dat"
cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(stand_in C)
add_subdirectory(src)
CMAKE
echo 'add_executable(farbstapel main.c)' >"$tree/src/CMakeLists.txt"
cat >"$tree/src/main.c" <<'C'
#include <stdio.h>
int main(int argc, char** argv) { printf("stand-in %s\n", argc > 1 ? argv[1] : ""); return 0; }
C

"$tree/play" export >"$scratch/out" 2>"$scratch/err" || fail "the first ./play failed: $(cat "$scratch/err")"
[ "$(cat "$scratch/out")" = "stand-in export" ] || fail "the first ./play printed '$(cat "$scratch/out")'"
[ "$(head -n 1 "$scratch/err")" = "Farbstapel wird gebaut …" ] || fail "no building line: $(cat "$scratch/err")"
grep -q '^\[[0-9]*/[0-9]*\] .*main\.c' "$scratch/err" || fail "no build progress: $(cat "$scratch/err")"

"$tree/play" export >"$scratch/out" 2>"$scratch/err" || fail "the second ./play failed: $(cat "$scratch/err")"
[ "$(cat "$scratch/out")" = "stand-in export" ] || fail "the second ./play printed '$(cat "$scratch/out")'"
[ ! -s "$scratch/err" ] || fail "an up-to-date ./play said: $(cat "$scratch/err")"

# A changed source builds again, with the line.
echo '/* changed */' >>"$tree/src/main.c"
"$tree/play" export >"$scratch/out" 2>"$scratch/err" || fail "the third ./play failed"
[ "$(head -n 1 "$scratch/err")" = "Farbstapel wird gebaut …" ] || fail "a changed source built silently"
[ -s "$tree/play-folder/levels.dat" ] || fail "no play-folder"
echo "./play: ok"
