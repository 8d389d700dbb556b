#!/usr/bin/env bash
# Whole-process figures of nimbo-blocks in a real window on Xvfb, as a player runs it: the time
# to the first drawn frame (the program's own log line, a second start on the same data folder:
# warm), peak memory (VmHWM; that of its child processes, the built-in backend, apart), and the
# CPU time used in 10 s on the settled login menu and on a board waiting for a tap. Several
# programs can be measured in one run side by side. Not part of the tests.
#
#   bench/window_idle.sh build-rel/nimbo-blocks [/other/nimbo-blocks ...]
#
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). Everything it starts is stopped by
# process id; its files live in a temporary folder that is removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PROGRAM ...]" >&2; exit 2; }
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "window_idle: $tool is missing" >&2; exit 1; }
done

# 1. A work folder and a display of our own.
. "$(dirname "$0")/own_display.sh" window-idle

# 2. Settings with the tutorial done, so that the board is an ordinary one with its hint.
cp -r "$root/assets/settings" "$work/settings"
python3 - "$work/settings/UserDataDefault.json" <<'EOF'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["isFinishTutorial"] = True
json.dump(d, open(p, "w"), ensure_ascii=False, indent=2)
EOF

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tick=$(getconf CLK_TCK)

measure() {
  local program="$1" data="$work/data-$2"
  mkdir -p "$data"
  # A first start fills the data folder and the page cache; the second is measured.
  for run in cold warm; do
    "$program" --data-dir "$data" --settings-dir "$work/settings" 2>"$work/log-$2-$run.txt" &
    game_pid=$!
    for _ in $(seq 100); do grep -q "first frame drawn" "$work/log-$2-$run.txt" && break; sleep 0.1; done
    if [ "$run" = cold ]; then
      sleep 1
      kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
      game_pid=""
    fi
  done
  local first
  first=$(grep -o "first frame drawn [0-9]* ms" "$work/log-$2-warm.txt" | grep -o "[0-9]*" | head -1)
  # The menu, once its title has settled.
  sleep 10
  local a b
  a=$(cpu_ticks "$game_pid"); sleep 10; b=$(cpu_ticks "$game_pid")
  local menu=$((b - a))
  # Start: the window's start button (360, 390 from the bottom-left of the 720 x 1280 screen).
  local win
  win=$(xdotool search --sync --pid "$game_pid" | head -1)
  xdotool mousemove --window "$win" 360 890 click 1
  sleep 25  # the start popup, the blocks' entry, the idle hint and its pulses
  a=$(cpu_ticks "$game_pid"); sleep 10; b=$(cpu_ticks "$game_pid")
  local board=$((b - a))
  local hwm child child_hwm=0
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
  # The game's child processes (the built-in backend) apart.
  for child in $(cat "/proc/$game_pid/task/"*/children 2>/dev/null); do
    child_hwm=$((child_hwm + $(awk '/VmHWM/ {print $2}' "/proc/$child/status" 2>/dev/null || echo 0)))
  done
  local renderer
  renderer=$(grep -o "render device: .*" "$work/log-$2-warm.txt" | head -1)
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  python3 -c "
t = $tick
print(f'| $2 | {$first} ms | {$hwm / 1024:.1f} MiB | {$child_hwm / 1024:.1f} MiB | {$menu / t:.2f} s | {$board / t:.2f} s | $renderer |')"
}

echo "| program | first frame (warm) | peak memory | its child processes | CPU in 10 s, menu | CPU in 10 s, waiting board | renderer |"
echo "|---|---|---|---|---|---|---|"
n=0
for program in "$@"; do
  n=$((n + 1))
  measure "$(realpath "$program")" "$n"
done
