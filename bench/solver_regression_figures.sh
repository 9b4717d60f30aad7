#!/usr/bin/env bash
# A solver change against the build before it, position by position:
# `farbstapel-levels solve` of each position in the list, on 1, 2 and 8
# threads, by the older and the newer tool in turns (the older first in odd
# rounds, the newer in even ones), so that both meet the same load. Each
# line: the median wall time of the rounds, its ratio newer/older, the
# positions searched and their ratio, and whether each proved its answer.
# A position that takes under a tenth of a second is solved several times
# per measurement, so that process start and timer steps do not decide it.
#
#   bench/solver_regression_figures.sh <older build> [newer build] [positions file]
#   (default build/release and bench/solver_regression_positions.txt: "name level-string" lines)
#
# The environment may set THREADS (default "1 2 8"), ROUNDS (3) and SECONDS_CAP
# (20, the --seconds of every solve).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=tools/levels/farbstapel-levels
older=$(cd "$1" && pwd)/$tool
newer=$(cd "${2:-$root/build/release}" && pwd)/$tool
list=${3:-$root/bench/solver_regression_positions.txt}
threads=${THREADS:-1 2 8}
rounds=${ROUNDS:-3}
cap=${SECONDS_CAP:-20}
for exe in "$older" "$newer"; do
  [ -x "$exe" ] || { echo "missing: $exe"; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run <exe> <level> <threads> <repeats> [seconds]: "nanoseconds-per-solve
# positions proven".
run() {
  local start end r
  start=$(date +%s%N)
  for ((r = 0; r < $4; ++r)); do
    "$1" solve "$2" --threads "$3" --seconds "${5:-$cap}" --states 1000000000000 >"$scratch/out" 2>&1 </dev/null ||
      true
  done
  end=$(date +%s%N)
  echo "$(((end - start) / $4)) $(sed -n 's/^states searched: //p' "$scratch/out") \
$(grep -c '(proven)' "$scratch/out" || true)"
}
median() { sort -g | sed -n "$(((rounds + 1) / 2))p"; }

printf '%-12s %3s %10s %10s %6s %12s %12s %6s %s\n' position thr older_s newer_s ratio older_pos newer_pos ratio \
  proven
while read -r name level; do
  case $name in '' | '#'*) continue ;; esac
  for n in $threads; do
    one=$(run "$newer" "$level" "$n" 1 0.2)
    repeats=$((100000000 / (${one%% *} + 1) + 1))
    [ "$repeats" -le 20 ] || repeats=20
    : >"$scratch/older" && : >"$scratch/newer"
    for ((round = 1; round <= rounds; ++round)); do
      if ((round % 2)); then order="older newer"; else order="newer older"; fi
      for side in $order; do
        run "${!side}" "$level" "$n" "$repeats" >>"$scratch/$side"
      done
    done
    ot=$(cut -d' ' -f1 "$scratch/older" | median) nt=$(cut -d' ' -f1 "$scratch/newer" | median)
    op=$(cut -d' ' -f2 "$scratch/older" | median) np=$(cut -d' ' -f2 "$scratch/newer" | median)
    proven="$(cut -d' ' -f3 "$scratch/older" | sort -u | paste -sd/)|$(cut -d' ' -f3 "$scratch/newer" | sort -u | paste -sd/)"
    awk -v name="$name" -v n="$n" -v ot="$ot" -v nt="$nt" -v op="$op" -v np="$np" -v p="$proven" \
      'BEGIN { printf "%-12s %3d %10.4f %10.4f %6.2f %12d %12d %6.2f %s\n",
               name, n, ot / 1e9, nt / 1e9, nt / ot, op, np, np / op, p }'
  done
done <"$list"
