#!/usr/bin/env bash
# The game's resident memory around one hint on shipped level 39, a whole
# process on an Xvfb server of its own: VmRSS settled before "h", the peak
# (VmHWM, reset just before the key through clear_refs) and VmRSS 1 s after
# the hint's half second; three runs, each a fresh game, min/median/max.
#
#   bench/hint_memory.sh [build dir]      (default build/release)
default_build=build/release
. "$(dirname "$0")/preamble.sh"
game="$build/src/farbstapel"
probe="$build/tools/probe/farbstapel-probe"
needs "$game" "$probe"

xvfb_pid=
game_pid=
before_exit() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}

. "$root/tools/xvfb.sh"
start_xvfb 150
export FARBSTAPEL_SCALE=1
level=${FARBSTAPEL_HINT_LEVEL:-39}
dd if="$root/data/levels.dat" of="$scratch/levels.dat" bs=255 skip=$((level - 1)) count=1 status=none
cd "$scratch"

kib() { awk -v k="$1" '$1 == k ":" { print $2 }' "/proc/$game_pid/status"; }
mib() { awk '{ printf "%.1f", $1 / 1024 }' <<<"$1"; }
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f / %.1f / %.1f", v[1], v[2], v[3] }'; }

before=() peak=() after=()
for _ in 1 2 3; do
  read -r game_pid _ _ window < <("$probe" start "$game")
  xdotool windowfocus --sync "$window"
  sleep 2
  before+=("$(mib "$(kib VmRSS)")")
  echo 5 >"/proc/$game_pid/clear_refs"
  "$probe" input "$game_pid" key:h
  sleep 1.5
  peak+=("$(mib "$(kib VmHWM)")")
  after+=("$(mib "$(kib VmRSS)")")
  kill "$game_pid"
  game_pid=
  sleep 0.3
done
printf '%-36s %s\n' "MiB resident, min / median / max" ""
printf '%-36s %s\n' "before the hint" "$(printf '%s\n' "${before[@]}" | spread)"
printf '%-36s %s\n' "peak during the hint" "$(printf '%s\n' "${peak[@]}" | spread)"
printf '%-36s %s\n' "1 s after the hint" "$(printf '%s\n' "${after[@]}" | spread)"
