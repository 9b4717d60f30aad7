#!/usr/bin/env bash
# farbstapel-levels on the shipped levels: check and then table, the way an
# author runs them, for an older build of the tool beside this one (which
# keeps check's proofs in a proof file for table), and sheet of every
# shipped level (proving them, and with check's proofs). Wall time and
# positions searched, median of 5 runs each,
# in one run of this script so that the figures stand side by side.
#
#   bench/level_tool_figures.sh <tool before> <tool after>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=$1
after=$2
levels="$root/data/levels.dat"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$scratch/out" 2>/dev/null || true
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000000" | bc
}
# The positions a run searched: the states its check lines name.
positions() {
  sed -n 's/.*(\([0-9]*\) states).*/\1/p' "$1" | paste -sd+ | sed 's/^$/0/' | bc
}
median() {
  sort -n | sed -n 3p
}

for tool in before after; do
  exe=${!tool}
  for _ in 1 2 3 4 5; do
    rm -f "$scratch/proofs"
    if [ "$tool" = after ]; then
      c=$(seconds "$exe" check "$levels" --seconds 1000000000 --proofs "$scratch/proofs")
      cp "$scratch/out" "$scratch/check.out"
      t=$(seconds "$exe" table "$levels" --seconds 1000000000 --proofs "$scratch/proofs")
    else
      c=$(seconds "$exe" check "$levels" --seconds 1000000000)
      cp "$scratch/out" "$scratch/check.out"
      t=$(seconds "$exe" table "$levels" --seconds 1000000000)
    fi
    echo "$c $t"
  done >"$scratch/$tool"
  printf '%s: check %s s, table %s s, %s positions in check\n' "$tool" \
    "$(cut -d' ' -f1 "$scratch/$tool" | median)" "$(cut -d' ' -f2 "$scratch/$tool" | median)" \
    "$(positions "$scratch/check.out")"
done

for _ in 1 2 3 4 5; do
  seconds "$after" sheet "$levels" "$scratch/sheet.png" --tiles "$root/data" --seconds 1000000000
done | median | sed 's/^/sheet of the shipped levels, proving them: /; s/$/ s/'
for _ in 1 2 3 4 5; do
  seconds "$after" sheet "$levels" "$scratch/sheet.png" --tiles "$root/data" --proofs "$scratch/proofs"
done | median | sed 's/^/sheet of the shipped levels, with check'"'"'s proofs: /; s/$/ s/'
file "$scratch/sheet.png" 2>/dev/null | sed 's/.*: /sheet: /' || true
