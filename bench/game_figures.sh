#!/usr/bin/env bash
# Whole-process figures of the game beside two peers from Debian, xpanex
# (xpuzzles, plain Xlib) and sgt-flood (sgt-puzzles, GTK), measured in the
# same run on one Xvfb server of its own:
#   - idle for 10 s on a level with the clock standing, and with it running:
#     CPU share of one core, wake-ups of the main (game) thread and resident
#     memory (bench/process_figures.sh), beside a loop that only pauses 10 ms;
#   - 10 s with the pointer sweeping over the window at 100 Hz: CPU share;
#   - start to the first frame in the window, median of 10 starts;
#   - an XTest click, and a key, to the changed frame in the window, median
#     of 40 and of 20, the inputs 150 ms apart plus a random 0 to 20 ms;
#   - one push of the surface scaled by 2, beside one whole-surface fill
#     (bench/scale_bench), when the benchmarks are built.
# The windows are watched, and given input, from outside by tools/probe
# (farbstapel-probe), the same way for every program. The game plays the
# Standard example level in a scratch folder with the shipped tiles, at
# scale 1. The peers are installed here when missing; a peer that cannot be
# had is left out.
#
#   bench/game_figures.sh [build dir]      (default build/test)
default_build=build/test
. "$(dirname "$0")/preamble.sh"
game="$build/src/farbstapel"
probe="$build/tools/probe/farbstapel-probe"
needs "$game" "$probe"
"$root/tools/install-deps.sh" xpuzzles sgt-puzzles >/dev/null 2>&1 || echo "(the peers could not be installed)"
xpanex=/usr/games/xpanex
flood=/usr/games/sgt-flood

xvfb_pid=
running=()
before_exit() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}

. "$root/tools/xvfb.sh"
start_xvfb 130
export FARBSTAPEL_SCALE=1
unset GDK_SCALE

printf '%-255s' 31212022210000 >"$scratch/levels.dat"
cd "$scratch"

# The peers' complaints (score files, GTK) go nowhere; exec keeps the pid.
xpanex_command=(sh -c 'exec "$0" 2>/dev/null' "$xpanex")
flood_command=(sh -c 'exec "$0" 2>/dev/null' "$flood")
have() { [ -x "$1" ]; }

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

# latency <count> <input A> <input B> <command...>: median delay from an
# XTest input to the changed frame, in a fresh run.
latency() {
  local count=$1 input_a=$2 input_b=$3 pid window
  shift 3
  read -r pid _ _ window < <("$probe" start "$@")
  running+=("$pid")
  xdotool windowfocus --sync "$window"
  sleep 0.5
  "$probe" latency "$window" "$count" "$input_a" "$input_b" | awk '{ print $1 }'
  stop "$pid"
}

figures() { "$root/bench/process_figures.sh" -s 10 -w 1 "$@"; }
# The sweep stays inside every program's window, all of them at the screen's
# top left on this server without a window manager.
sweeping="'$probe' sweep 10 100 20 20 200 150"

echo "== idle on a level, clock standing, 10 s"
game_idle=$(figures "$game")
# The floor of the old loop: a loop that does nothing but pause 10 ms.
floor_idle=$(figures "$probe" pace 10)
printf '%s\n\n%s\n\n' "$game_idle" "$floor_idle"
echo "== idle on a level, clock running, 10 s"
# A move from column 1 to 3 starts the clock and leaves the level unsolved.
game_clock=$(figures -p "'$probe' input \$FIGURES_PID click:96:316:1 click:296:316:3" "$game")
printf '%s\n\n' "$game_clock"
echo "== pointer sweeping at 100 Hz, 10 s"
game_sweep=$(figures -m "$sweeping" "$game")
printf '%s\n\n' "$game_sweep"

xpanex_idle= xpanex_sweep= flood_idle= flood_sweep=
if have "$xpanex"; then
  xpanex_idle=$(figures "${xpanex_command[@]}")
  xpanex_sweep=$(figures -m "$sweeping" "${xpanex_command[@]}")
  printf '%s\n\n%s\n\n' "$xpanex_idle" "$xpanex_sweep"
fi
if have "$flood"; then
  flood_idle=$(figures "${flood_command[@]}")
  flood_sweep=$(figures -m "$sweeping" "${flood_command[@]}")
  printf '%s\n\n%s\n\n' "$flood_idle" "$flood_sweep"
fi

echo "== start to first frame; click and key to the changed frame"
game_start=$(first_frame "$game")
# The game: left clicks on columns 1 and 2 move the selection box; "e"
# shows and hides the editor banner.
game_click=$(latency 40 click:96:316:1 click:196:316:1 "$game")
game_key=$(latency 20 key:e key:e "$game")
xpanex_start= xpanex_click= xpanex_key= flood_start=
if have "$xpanex"; then
  xpanex_start=$(first_frame "${xpanex_command[@]}")
  # Pressing on the top tile of the left pile lifts it, releasing puts it
  # back; "i" and "d" add and take away a tile.
  xpanex_click=$(latency 40 press:70:30:1 release:1 "${xpanex_command[@]}")
  xpanex_key=$(latency 20 key:i key:d "${xpanex_command[@]}")
fi
have "$flood" && flood_start=$(first_frame "${flood_command[@]}")

push= fill=
if [ -x "$build/bench/scale_bench" ]; then
  bench=$("$build/bench/scale_bench" --benchmark_filter='BM_ScaledPush/2|BM_WholeSurfaceFill' 2>/dev/null)
  push=$(awk '$1 == "BM_ScaledPush/2" { printf "%.3f", $2 / 1e6 }' <<<"$bench")
  fill=$(awk '$1 == "BM_WholeSurfaceFill" { printf "%.3f", $2 / 1e6 }' <<<"$bench")
fi

cpu() { awk '/^CPU \(schedstat\)/ { print $3 }' <<<"$1"; }
wakes() { awk '/^main thread wake-ups/ { print $4 }' <<<"$1"; }
rss() { awk '/^VmRSS/ { printf "%.2f", $2 }' <<<"$1"; }
row() { printf '%-44s %11s %11s %11s %s\n' "$@"; }

echo
row "figure" "farbstapel" "xpanex" "sgt-flood" "aim"
row "game-thread wake-ups, 10 s, clock standing" "$(wakes "$game_idle")" "$(wakes "$xpanex_idle")" \
  "$(wakes "$flood_idle")" "0"
row "game-thread wake-ups, 10 s, clock running" "$(wakes "$game_clock")" "" "" "<= 30"
row "  a bare 10 ms pause loop" "$(wakes "$floor_idle")" "" "" ""
row "idle CPU, % of one core" "$(cpu "$game_idle")" "$(cpu "$xpanex_idle")" "$(cpu "$flood_idle")" "<= 0.02"
row "  with the clock running" "$(cpu "$game_clock")" "" "" ""
row "  a bare 10 ms pause loop" "$(cpu "$floor_idle")" "" "" ""
row "pointer sweeping at 100 Hz, % of one core" "$(cpu "$game_sweep")" "$(cpu "$xpanex_sweep")" \
  "$(cpu "$flood_sweep")" "<= 0.2"
row "key to changed frame, median ms" "$game_key" "$xpanex_key" "" "<= 5 x xpanex"
row "click to changed frame, median ms" "$game_click" "$xpanex_click" "" "<= key + 1"
row "resident memory at scale 1, MiB" "$(rss "$game_idle")" "$(rss "$xpanex_idle")" "$(rss "$flood_idle")" "<= 8"
row "start to first frame, ms" "$game_start" "$xpanex_start" "$flood_start" "<= 50"
row "one scaled push at scale 2, ms" "$push" "" "" "beside the fill"
row "  one whole-surface fill, ms" "$fill" "" "" ""
