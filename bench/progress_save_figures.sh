#!/usr/bin/env bash
# The cost of a save with one solve, before and after a change of the
# store: bench/progress_save_bench.cpp built against this tree's store and
# against the store of an older commit, run by turns in one run (five
# rounds each), so that both see the same machine. Arguments 0, 1 and 2 of
# the benchmark: an empty file, 64 MiB with the mark on the second line, 64
# MiB without it.
#
#   bench/progress_save_figures.sh [older commit] [build dir]   (default main, build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
older=${1:-main}
build=$(cd "${2:-$root/build/test}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$root" archive "$older" | tar -x -C "$scratch" --one-top-level=older
cmake -S "$scratch/older" -B "$scratch/older-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFARBSTAPEL_TESTS=OFF >/dev/null
cmake --build "$scratch/older-build" -j 6 --target farbstapel_store farbstapel_core farbstapel_clock >/dev/null
cmake --build "$build" -j 6 --target farbstapel_store farbstapel_core farbstapel_clock >/dev/null
# link <src tree> <build tree> <program>
link() {
  g++ -std=c++20 -O2 -DNDEBUG -I"$1/src" "$root/bench/progress_save_bench.cpp" -o "$3" \
    $(find "$2/src/store" "$2/src/core" "$2/src/clock" -name '*.a') -lbenchmark -lbenchmark_main -lpthread
}
link "$scratch/older" "$scratch/older-build" "$scratch/before"
link "$root" "$build" "$scratch/after"
for round in 1 2 3 4 5; do
  for side in before after; do
    "$scratch/$side" --benchmark_format=csv 2>/dev/null |
      sed -n "s/^\"progressSaveCost\/file:\([0-9]\)[^\"]*\",[0-9]*,\([0-9.e+]*\),.*/$side \1 \2/p"
  done
done >"$scratch/times"
# median <side> <file>: the third of five.
median() { awk -v s="$1" -v f="$2" '$1 == s && $2 == f { print $3 }' "$scratch/times" | sort -g | sed -n 3p; }
names=("empty file" "64 MiB, mark on line 2" "64 MiB, no mark")
for f in 0 1 2; do
  b=$(median before $f) a=$(median after $f)
  awk -v n="${names[$f]}" -v b="$b" -v a="$a" \
    'BEGIN { printf "%-24s before %9.1f us   after %9.1f us   after/before %.2f\n", n, b, a, a / b }'
done
