#!/usr/bin/env bash
# The launcher's level update: farbstapel-update bringing a player's file of
# 40 records up to the shipped 120 (data/levels.dat), in a scratch folder
# that already holds the tiles; median and maximum of 200 runs, the wall
# time of the whole process. Then a start with nothing to do (the file
# complete), which every later start of the game pays.
#
#   bench/update_figures.sh [build dir]      (default build/test)
default_build=build/test
. "$(dirname "$0")/preamble.sh"
updater="$build/src/farbstapel-update"
needs "$updater"
shipped_count=$(($(stat -c %s "$root/data/levels.dat") / 255))
head -c $((40 * 255)) "$root/data/levels.dat" >"$scratch/forty"

# figures <label> <prepare command>: 200 timed runs of the updater.
figures() {
  local label=$1 prepare=$2 times=()
  for _ in $(seq 200); do
    (cd "$scratch" && eval "$prepare")
    local start end
    start=$(date +%s%N)
    (cd "$scratch" && "$updater" "$root/data")
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(sed -n 100p <<<"$sorted")
  max=$(tail -n 1 <<<"$sorted")
  printf '%-40s median %5d us   max %6d us\n' "$label" "$median" "$max"
}
figures "40 records to $shipped_count" 'cp forty levels.dat'
cmp -s "$root/data/levels.dat" "$scratch/levels.dat" || { echo "the update is not the shipped file"; exit 1; }
figures "complete already ($shipped_count records)" ':'
