#!/usr/bin/env bash
# Whole-process figures of a program that opens the window: CPU share of one
# core and resident memory while it idles. It starts the command, lets it
# settle, then measures for a while and ends it with SIGTERM.
#
#   bench/process_figures.sh [-s seconds] [-w settle-seconds] command [args...]
#   e.g. bench/process_figures.sh build/test/tools/gfx-idle/gfx-idle
#        (cd data && ../bench/process_figures.sh ../build/test/src/farbstapel)
#
# Without DISPLAY (or with FIGURES_OWN_XVFB=1) it runs its own Xvfb on a free
# display. CPU is taken from utime + stime in /proc/<pid>/stat (clock-tick
# resolution) and, finer, from the run time in nanoseconds of every thread in
# /proc/<pid>/task/*/schedstat; memory is VmRSS at the end and VmHWM, the peak.
set -euo pipefail

seconds=10
settle=1
while getopts "s:w:" option; do
  case $option in
    s) seconds=$OPTARG ;;
    w) settle=$OPTARG ;;
    *) echo "usage: $0 [-s seconds] [-w settle-seconds] command [args...]"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  echo "usage: $0 [-s seconds] [-w settle-seconds] command [args...]"
  exit 2
fi

xvfb_pid=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] || [ "${FIGURES_OWN_XVFB:-0}" = 1 ]; then
  . "$(cd "$(dirname "$0")/.." && pwd)/tools/xvfb.sh"
  start_xvfb 120
fi

# utime + stime in clock ticks: fields 14 and 15, counted after the
# parenthesised command name, which may hold spaces.
stat_ticks() {
  local rest
  rest=$(sed 's/^.*) //' "/proc/$1/stat")
  awk '{ print $12 + $13 }' <<<"$rest"
}
run_nanoseconds() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}
status_kib() {
  awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

"$@" >/dev/null &
pid=$!
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the command ended before it was measured"
  exit 1
fi
ticks0=$(stat_ticks "$pid")
nanos0=$(run_nanoseconds "$pid")
start=$(date +%s.%N)
sleep "$seconds"
ticks1=$(stat_ticks "$pid")
nanos1=$(run_nanoseconds "$pid")
end=$(date +%s.%N)
rss=$(status_kib "$pid" VmRSS)
hwm=$(status_kib "$pid" VmHWM)
threads=$(status_kib "$pid" Threads)
hz=$(getconf CLK_TCK)

awk -v t0="$ticks0" -v t1="$ticks1" -v n0="$nanos0" -v n1="$nanos1" -v s="$start" -v e="$end" -v hz="$hz" \
    -v rss="$rss" -v hwm="$hwm" -v threads="$threads" -v cmd="$*" 'BEGIN {
  wall = e - s
  printf "command:        %s\n", cmd
  printf "measured:       %.2f s idle, %d threads\n", wall, threads
  printf "CPU (stat):     %.3f %% of one core (%d ticks of 1/%d s)\n", 100 * (t1 - t0) / hz / wall, t1 - t0, hz
  printf "CPU (schedstat): %.4f %% of one core (%.2f ms)\n", 100 * (n1 - n0) / 1e9 / wall, (n1 - n0) / 1e6
  printf "VmRSS:          %.2f MiB (%d KiB)\n", rss / 1024, rss
  printf "VmHWM:          %.2f MiB (%d KiB)\n", hwm / 1024, hwm
}'
