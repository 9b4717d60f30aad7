#!/usr/bin/env bash
# Whole-process figures of a program that opens the window: CPU share of one
# core, wake-ups of its main thread and resident memory while it idles. It
# starts the command, lets it settle, then measures for a while and ends it
# with SIGTERM. -p runs a shell command after the settling and before the
# measurement (to put the program into a state), -m one beside the
# measurement (to give it input), ended with it; both see the program's
# process id in $FIGURES_PID.
#
#   bench/process_figures.sh [-s seconds] [-w settle-seconds] [-p prelude] [-m meanwhile] command [args...]
#   e.g. bench/process_figures.sh build/test/tools/gfx-idle/gfx-idle
#        (cd data && ../bench/process_figures.sh ../build/test/src/farbstapel)
#
# Without DISPLAY (or with FIGURES_OWN_XVFB=1) it runs its own Xvfb on a free
# display. CPU is taken from utime + stime in /proc/<pid>/stat (clock-tick
# resolution) and, finer, from the run time in nanoseconds of every thread in
# /proc/<pid>/task/*/schedstat; wake-ups are the main thread's voluntary
# context switches (each one a sleep it woke from); memory is VmRSS at the
# end and VmHWM, the peak.
set -euo pipefail

seconds=10
settle=1
prelude=
meanwhile=
usage="usage: $0 [-s seconds] [-w settle-seconds] [-p prelude] [-m meanwhile] command [args...]"
while getopts "s:w:p:m:" option; do
  case $option in
    s) seconds=$OPTARG ;;
    w) settle=$OPTARG ;;
    p) prelude=$OPTARG ;;
    m) meanwhile=$OPTARG ;;
    *) echo "$usage"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  echo "$usage"
  exit 2
fi

xvfb_pid=
pid=
helper_pid=
cleanup() {
  [ -n "$helper_pid" ] && kill "$helper_pid" 2>/dev/null && wait "$helper_pid" 2>/dev/null || true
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
main_wakeups() {
  awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$1/task/$1/status"
}

"$@" >/dev/null &
pid=$!
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the command ended before it was measured"
  exit 1
fi
export FIGURES_PID=$pid
if [ -n "$prelude" ]; then
  sh -c "$prelude" >/dev/null
  sleep 0.5
fi
if [ -n "$meanwhile" ]; then
  sh -c "$meanwhile" >/dev/null &
  helper_pid=$!
fi
ticks0=$(stat_ticks "$pid")
nanos0=$(run_nanoseconds "$pid")
wakes0=$(main_wakeups "$pid")
start=$(date +%s.%N)
sleep "$seconds"
ticks1=$(stat_ticks "$pid")
nanos1=$(run_nanoseconds "$pid")
wakes1=$(main_wakeups "$pid")
end=$(date +%s.%N)
rss=$(status_kib "$pid" VmRSS)
hwm=$(status_kib "$pid" VmHWM)
threads=$(status_kib "$pid" Threads)
hz=$(getconf CLK_TCK)

awk -v t0="$ticks0" -v t1="$ticks1" -v n0="$nanos0" -v n1="$nanos1" -v s="$start" -v e="$end" -v hz="$hz" \
    -v w0="$wakes0" -v w1="$wakes1" -v rss="$rss" -v hwm="$hwm" -v threads="$threads" -v cmd="$*" 'BEGIN {
  wall = e - s
  printf "command:        %s\n", cmd
  printf "measured:       %.2f s idle, %d threads\n", wall, threads
  printf "CPU (stat):     %.3f %% of one core (%d ticks of 1/%d s)\n", 100 * (t1 - t0) / hz / wall, t1 - t0, hz
  printf "CPU (schedstat): %.4f %% of one core (%.2f ms)\n", 100 * (n1 - n0) / 1e9 / wall, (n1 - n0) / 1e6
  printf "main thread wake-ups: %d (%.2f per second)\n", w1 - w0, (w1 - w0) / wall
  printf "VmRSS:          %.2f MiB (%d KiB)\n", rss / 1024, rss
  printf "VmHWM:          %.2f MiB (%d KiB)\n", hwm / 1024, hwm
}'
