#!/usr/bin/env bash
# Start-up of the real program in a real window (Xvfb) to its first drawn frame, with the
# embedded backend (the default) and with --backend off, alternating in one run, each on a fresh
# data folder: the figure is the program's own log line "first frame drawn N ms after the
# process started". Then one headless run on a fresh folder: the wall time from launch until the
# embedded backend has answered the start-up requests (the backend section, with its player id).
# Not part of the tests.
#
#   bench/startup_backend.sh                  # uses build/nimbo-blocks (make build)
#   GAME=/path/to/nimbo-blocks RUNS=10 DISPLAY_NUM=57 bench/startup_backend.sh
#
# Needs Xvfb. Everything it starts is stopped by process id; its files live in a temporary folder
# that is removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$root/build/nimbo-blocks}"
runs="${RUNS:-10}"
display=":${DISPLAY_NUM:-57}"
tmp="$(mktemp -d)"
Xvfb "$display" -screen 0 800x1400x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
sleep 1

# One windowed start: the first-frame figure in ms.
first_frame() {
  local data="$tmp/data-$RANDOM$RANDOM" log="$tmp/log-$RANDOM$RANDOM"
  mkdir -p "$data"
  DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" "$@" 2>"$log" &
  local pid=$!
  for _ in $(seq 1 200); do
    grep -q "first frame drawn" "$log" && break
    sleep 0.05
  done
  sleep 0.3
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p' "$log" | head -1
}

embedded=() off=()
for i in $(seq 1 "$runs"); do
  embedded+=("$(first_frame)")
  off+=("$(first_frame --backend off)")
done

stats() {
  python3 -c 'import sys, statistics as s; v = sorted(int(x) for x in sys.argv[1:] if x); print(f"median {s.median(v):.0f} ms, min {v[0]} ms, max {v[-1]} ms, n={len(v)}")' "$@"
}
echo "first frame, embedded backend: $(stats "${embedded[@]}")"
echo "first frame, --backend off:    $(stats "${off[@]}")"

# Headless, manual clock: real time until the embedded backend's login is answered.
data="$tmp/data-headless"
mkdir -p "$data"
start=$(date +%s%N)
printf '%s\n' '{"cmd":"waitUntil","path":"backend.inFlight","equals":0,"timeout":100000}' \
  '{"cmd":"frames","n":1}' '{"cmd":"dump"}' |
  SDL_AUDIODRIVER=dummy "$game" --headless --data-dir "$data" --script - 2>/dev/null |
  python3 -c 'import sys, json
for line in sys.stdin:
    j = json.loads(line)
    if j.get("cmd") == "dump": print("headless: backend", json.dumps(j["dump"]["backend"]))'
echo "headless run to the answered start-up requests and quit: $(( ($(date +%s%N) - start) / 1000000 )) ms"
