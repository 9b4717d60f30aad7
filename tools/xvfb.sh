# Sourced by ./test and the bench scripts: start_xvfb FIRST starts Xvfb on the
# first free display from FIRST up (keeping its state between clients), waits
# until it answers, and sets DISPLAY and xvfb_pid. The caller kills xvfb_pid.
start_xvfb() {
  local display=$1
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
  Xvfb ":${display}" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":${display}"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
