# Sourced by the window benchmarks: a work folder of the caller's name, an Xvfb display of its
# own (the first free number from 90) in DISPLAY, and a clean-up at exit that stops the game
# (game_pid, set by the caller) and the display by process id and removes the work folder.
#
#   . "$(dirname "$0")/own_display.sh" NAME
work="$(mktemp -d "/tmp/nimbo-$1-XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"
