#!/usr/bin/env bash
# Start-up of nimbo-blocks in a real window on Xvfb, as a player starts it: after one cold start
# that fills the data folder and the page cache, RUNS warm starts of each program, taken in turns
# so that the machine's load falls on all of them alike. For each program: the median of the
# program's own line "first frame drawn N ms after the process started", the median time at
# which main() began (from the launch, NIMBO_STARTUP_TIMELINE), the shared libraries loaded at
# the first frame (those mapped in the process; `ldd` counts only the linked ones), and the peak
# memory (VmHWM) 1 s after the first frame, with that of a child process (the backend) apart.
# With TIMELINE=1 it also prints the start-up timeline of each program's last warm start. Not
# part of the tests.
#
#   bench/first_frame.sh build-rel/nimbo-blocks [/other/nimbo-blocks ...]
#   RUNS=9 TIMELINE=1 bench/first_frame.sh build-rel/nimbo-blocks
#
# Needs Xvfb. Everything it starts is stopped by process id; its files live in a temporary folder
# that is removed at the end.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PROGRAM ...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "first_frame: Xvfb is missing" >&2; exit 1; }
runs="${RUNS:-5}"

# 1. A work folder and a display of our own.
. "$(dirname "$0")/own_display.sh" first-frame

hwm_of() { awk '/VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# 2. One start of program $1 on data folder $2, logging to $3: prints
#    "first-frame main-ms libraries game-hwm-kB child-hwm-kB".
start_once() {
  local program="$1" data="$2" log="$3" launch
  launch=$(date +%s%N)
  NIMBO_STARTUP_TIMELINE="$launch" "$program" --data-dir "$data" 2>"$log" &
  game_pid=$!
  for _ in $(seq 400); do grep -q "first frame drawn [0-9]" "$log" && break; sleep 0.02; done
  local libs
  libs=$(awk '$6 ~ /\.so/ {print $6}' "/proc/$game_pid/maps" | sort -u | wc -l)
  sleep 1
  local hwm child child_hwm=0
  hwm=$(hwm_of "$game_pid")
  for child in $(cat "/proc/$game_pid/task/"*/children 2>/dev/null); do
    child_hwm=$((child_hwm + $(hwm_of "$child")))
  done
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  local first main
  first=$(grep -o "first frame drawn [0-9]* ms" "$log" | grep -o "[0-9]*" | head -1)
  main=$(grep -o "start-up: main at [0-9.]* ms" "$log" | grep -o "[0-9.]* ms" | grep -o "[0-9.]*" | head -1)
  echo "$first ${main:-0} $libs $hwm $child_hwm"
}

# 3. A cold start each, then the warm starts in turns.
n=0
for program in "$@"; do
  n=$((n + 1))
  mkdir -p "$work/data-$n"
  start_once "$(realpath "$program")" "$work/data-$n" "$work/cold-$n.txt" >/dev/null
done
for run in $(seq "$runs"); do
  n=0
  for program in "$@"; do
    n=$((n + 1))
    start_once "$(realpath "$program")" "$work/data-$n" "$work/warm-$n.txt" >>"$work/figures-$n.txt"
  done
done

# 4. The table (medians), and the timelines.
echo "| program | first frame (median of $runs warm) | all starts | main() began | shared libraries (mapped / ldd) | peak memory 1 s after | child process |"
echo "|---|---|---|---|---|---|---|"
n=0
for program in "$@"; do
  n=$((n + 1))
  linked=$(ldd "$(realpath "$program")" | wc -l)
  python3 - "$program" "$work/figures-$n.txt" "$linked" <<'EOF'
import statistics, sys
program, path, linked = sys.argv[1], sys.argv[2], sys.argv[3]
rows = [list(map(float, l.split())) for l in open(path) if l.strip()]
col = lambda i: [r[i] for r in rows]
med = lambda i: statistics.median(col(i))
child = f"{med(4) / 1024:.1f} MiB" if med(4) > 0 else "none"
print(f"| {program} | {med(0):.0f} ms | {' '.join(str(int(v)) for v in col(0))} | {med(1):.1f} ms "
      f"| {med(2):.0f} / {linked} | {med(3) / 1024:.1f} MiB | {child} |")
EOF
done
if [ "${TIMELINE:-0}" = 1 ]; then
  n=0
  for program in "$@"; do
    n=$((n + 1))
    echo
    echo "$program, last warm start:"
    grep -o "start-up: .*\|first frame drawn .*" "$work/warm-$n.txt" | sed 's/^/    /'
  done
fi
