# Sourced by ./test and the bench scripts: start_xvfb FIRST starts Xvfb on the
# first free display from FIRST up (keeping its state between clients), waits
# up to 30 s (a start on a few busy cores is slow) until it answers, and sets
# DISPLAY and xvfb_pid. The caller kills xvfb_pid.
# Two runs may pick the same free number at once: a server counts as ours only
# when the display's lock file names it, else the next number is tried, so no
# two runs ever share a server.
start_xvfb() {
  local display=$1 tries deadline
  for tries in $(seq 20); do
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
    Xvfb ":${display}" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":${display}"
    deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ "$(cat "/tmp/.X${display}-lock" 2>/dev/null | tr -d ' \n')" = "$xvfb_pid" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    display=$((display + 1))
  done
  echo "cannot start Xvfb" >&2
  return 1
}
