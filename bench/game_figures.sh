#!/usr/bin/env bash
# Whole-process figures of the game beside a plain-Xlib peer, xpanex from
# Debian's xpuzzles, measured in the same run on one Xvfb server of its own:
#   - idle for 10 s on a level: CPU share of one core and resident memory
#     (bench/process_figures.sh), beside a loop that only pauses 10 ms, as
#     the game's pass does;
#   - start to the first frame in the window, median of 10 starts;
#   - an xdotool click, and a key, to the changed frame in the window,
#     median of 40 and of 20.
# The window is watched from outside by tools/probe (farbstapel-probe), the
# same way for both programs. The game plays the Standard example level in a
# scratch folder with the shipped tiles.
#
#   bench/game_figures.sh [build dir]      (default build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
game="$build/src/farbstapel"
probe="$build/tools/probe/farbstapel-probe"
peer=/usr/games/xpanex
for program in "$game" "$probe" "$peer"; do
  [ -x "$program" ] || { echo "missing: $program (build with tests on; xpuzzles for the peer)"; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid=
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

. "$root/tools/xvfb.sh"
start_xvfb 130

cp "$root"/data/*.bmp "$scratch"/
printf '%-255s' 31212022210000 >"$scratch/levels.dat"
cd "$scratch"

# The peer's complaint about its score file goes nowhere; exec keeps the pid.
peer_command=(sh -c 'exec "$0" 2>/dev/null' "$peer")

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# stop <pid>: ends a program the probe started (not our child, so no wait).
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.01; done
}

# first_frame <command...>: median time from the start to the first frame.
first_frame() {
  local pid frame_ms
  for _ in $(seq 10); do
    read -r pid _ frame_ms _ < <("$probe" start "$@")
    stop "$pid"
    echo "$frame_ms"
    sleep 0.2
  done | median
}

# latency <count> <line A> <line B> <command...>: median delay from handing
# an xdotool line (@W: the window) to the changed frame, in a fresh run.
latency() {
  local count=$1 line_a=$2 line_b=$3 pid window
  shift 3
  read -r pid _ _ window < <("$probe" start "$@")
  running+=("$pid")
  xdotool windowfocus --sync "$window"
  sleep 0.5
  "$probe" latency "$window" "$count" "${line_a//@W/$window}" "${line_b//@W/$window}" | awk '{ print $1 }'
  stop "$pid"
}

echo "== idle on a level, 10 s"
game_idle=$("$root/bench/process_figures.sh" -s 10 -w 1 "$game")
peer_idle=$("$root/bench/process_figures.sh" -s 10 -w 1 "${peer_command[@]}")
# The floor under the game's figure: its loop must pause 10 ms per pass, and
# a loop that does nothing but that costs this much on this machine.
floor_idle=$("$root/bench/process_figures.sh" -s 10 -w 1 "$probe" pace 10)
printf '%s\n\n%s\n\n%s\n\n' "$game_idle" "$peer_idle" "$floor_idle"
cpu() { awk '/^CPU \(schedstat\)/ { print $3 }' <<<"$1"; }
rss() { awk '/^VmRSS/ { print $2 }' <<<"$1"; }

echo "== start to first frame; click and key to the changed frame"
game_start=$(first_frame "$game")
peer_start=$(first_frame "${peer_command[@]}")
# The game: left clicks on columns 1 and 2 move the selection box; "e"
# shows and hides the editor banner.
game_click=$(latency 40 "mousemove --window @W 96 316 click 1" "mousemove --window @W 196 316 click 1" "$game")
game_key=$(latency 20 "key e" "key e" "$game")
# The peer: pressing on the top tile of the left pile lifts it, releasing
# puts it back; "i" and "d" add and take away a tile.
peer_click=$(latency 40 "mousemove --window @W 70 30 mousedown 1" "mouseup 1" "${peer_command[@]}")
peer_key=$(latency 20 "key i" "key d" "${peer_command[@]}")

printf '\n%-28s %12s %12s %8s\n' "figure" "farbstapel" "xpanex" "aim"
printf '%-28s %12s %12s %8s\n' "idle CPU, % of one core" "$(cpu "$game_idle")" "$(cpu "$peer_idle")" "<= 0.2"
printf '%-28s %12s %12s %8s\n' "  a bare 10 ms pause loop" "$(cpu "$floor_idle")" "" ""
printf '%-28s %12.2f %12.2f %8s\n' "idle VmRSS, MiB" "$(rss "$game_idle")" "$(rss "$peer_idle")" "<= 8"
printf '%-28s %12s %12s %8s\n' "start to first frame, ms" "$game_start" "$peer_start" "<= 50"
printf '%-28s %12s %12s %8s\n' "click to frame, median ms" "$game_click" "$peer_click" "<= 25"
printf '%-28s %12s %12s %8s\n' "key to frame, median ms" "$game_key" "$peer_key" ""
