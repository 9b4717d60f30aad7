#!/bin/sh
# Writes the page of proof times, docs/proof-times.md: how long
# `farbstapel-levels check` takes to prove the shipped levels in each build
# given, as /usr/bin/time measures it, with the machine's load beside it;
# times as multiples of the first row's, which ages less than seconds.
# A build without sanitizers is timed on one thread, two, eight (on a
# machine with more cores) and every core; a
# sanitizer build on every core, with all levels and with the every-fifth
# sample its test checks.
# Usage: tools/levels/proof_times.sh BUILD_DIR... > docs/proof-times.md
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
levels="$root/data/levels.dat"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/tools/levels/every_fifth.sh" "$levels" "$scratch/sample.dat"
cores=$(nproc)
all="all $(( $(wc -c < "$levels") / 255 ))"
fifth="every fifth, $(( $(wc -c < "$scratch/sample.dat") / 255 ))"

cache() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# One row: build, levels, threads, then wall time and CPU time as
# multiples of the first row's wall time, and peak memory, of one check
# that proves every level it reads.
first=
row() {
  tool=$1 build=$2 file=$3 name=$4 threads=$5
  load=$(cut -d' ' -f1 /proc/loadavg)
  /usr/bin/time -o "$scratch/time" -f '%e %U %S %M' \
    "$tool" check "$file" --seconds 1000000000 --threads "$threads" > "$scratch/check" ||
    { echo "proof_times.sh: check failed in $build" >&2; tail -n 3 "$scratch/check" >&2; exit 1; }
  read -r wall user system peak < "$scratch/time"
  [ -n "$first" ] || first=$wall
  times=$(awk "BEGIN { printf \"%.2f | %.2f\", $wall / $first, ($user + $system) / $first }")
  printf '| %s | %s | %s | %s | %d MB | %s |\n' "$build" "$name" "$threads" "$times" $((peak / 1024)) "$load"
}

cat <<HEAD
# Proof times of the shipped levels

How long \`farbstapel-levels check\` takes to prove the fewest moves of every
shipped level (\`data/levels.dat\`), as \`tools/levels/proof_times.sh\` wrote
this page; run it again after a change to the solver or the levels. Wall
and CPU time (user and system) and peak memory are those \`/usr/bin/time\`
gives, the times as multiples of the first row's wall time; the load is
the machine's one-minute load average when the check started, on $cores
cores (a machine other builds share). The levels' own figures are in \`docs/levels.md\`.

| Build | Levels | Threads | Wall | CPU | Peak memory | Load |
|---|---|---:|---:|---:|---:|---:|
HEAD
for dir in "$@"; do
  tool="$dir/tools/levels/farbstapel-levels"
  build=$(cache "$dir" CMAKE_BUILD_TYPE)
  sanitize=$(cache "$dir" FARBSTAPEL_SANITIZE)
  if [ -n "$sanitize" ]; then
    build="$build, $sanitize"
    row "$tool" "$build" "$levels" "$all" "$cores"
    row "$tool" "$build" "$scratch/sample.dat" "$fifth" "$cores"
  else
    counts="1 2"
    [ "$cores" -gt 8 ] && counts="$counts 8"
    for threads in $counts "$cores"; do
      row "$tool" "$build" "$levels" "$all" "$threads"
    done
  fi
done
