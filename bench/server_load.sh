#!/usr/bin/env bash
# Load figures for gwnet-server next to nginx serving a small static JSON file, both on
# loopback, measured with wrk in the same run: requests per second and 99th-percentile latency
# for "getPlayerData" and "login" (a known player, already counted today), for the write
# "updatePlayerData" (one more video: a committed change per request), and the ratio to nginx.
# Not part of the tests.
#
#   bench/server_load.sh                 # builds a Release gwnet-server into build-server-release
#   SERVER=/path/to/gwnet-server DURATION=5 CONNECTIONS=64 bench/server_load.sh
#   COMPARE=/path/to/other/gwnet-server bench/server_load.sh   # both builds, in turns, in one run
#
# With COMPARE, the other build runs beside the first on a store of its own, and every round
# measures nginx and then each target on both builds one after the other, so that both meet
# the same moments of a busy machine; its lines are marked "(compare)".
#
# Needs wrk and nginx (NIMBO_LOAD_TOOLS=1 scripts/install-deps.sh). Everything it starts is
# stopped by process id; every file lives in a temporary folder that is removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duration="${DURATION:-5}"
connections="${CONNECTIONS:-64}"
threads="${WRK_THREADS:-4}"
db_url="${DB_URL:-}"

for tool in wrk nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "server_load: $tool is missing (NIMBO_LOAD_TOOLS=1 scripts/install-deps.sh)" >&2; exit 1; }
done

# 1. a Release server
server="${SERVER:-}"
if [ -z "$server" ]; then
  build="$root/build-server-release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBO_TESTS=OFF >/dev/null
  cmake --build "$build" --target gwnet-server >/dev/null
  server="$build/server/gwnet-server"
fi

# 2. a scratch folder, stopped processes and removed files whatever happens
work="$(mktemp -d /tmp/gwnet-load-XXXXXX)"
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# 3. gwnet-server on a free port (and the build to compare with on another), each port read
#    from its first line, each with a player logged in
cp "$root/server/config/server-settings.json" "$root/server/config/game-config.json" "$work/"
envelope='"packagename":"com.nimbo.blocks","version":100,"channel":"default"'
start_server() {  # name binary -> sets port_NAME and player_NAME
  mkdir -p "$work/$1"
  "$2" --listen 127.0.0.1:0 --db "${db_url:-sqlite:$work/$1/gwnet.db}" --settings "$work/server-settings.json" \
    ${SERVER_ARGS:---workers $((connections + 32))} >"$work/$1/server.out" 2>"$work/$1/server.log" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^listening on' "$work/$1/server.out" 2>/dev/null && break
    sleep 0.05
  done
  local port
  port="$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/$1/server.out")"
  [ -n "$port" ] || { echo "server_load: $2 did not start: $(cat "$work/$1/server.log")" >&2; exit 1; }
  printf -v "port_$1" '%s' "$port"
  printf -v "player_$1" '%s' "$(curl -s -X POST -d "{\"action\":\"login\",\"playerid\":0,$envelope}" \
    "http://127.0.0.1:$port/" | python3 -c 'import json,sys; print(json.load(sys.stdin)["playerid"])')"
}
builds=(main)
start_server main "$server"
if [ -n "${COMPARE:-}" ]; then
  builds+=(compare)
  start_server compare "$COMPARE"
fi

# 4. nginx with one small static JSON file
nginx_port="$(free_port)"
mkdir -p "$work/www" "$work/nginx-temp"
printf '{"ec":0,"data":{"nickname":"guest","totalcash":125,"videonum":3,"loginday":1}}' >"$work/www/data.json"
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log $work/nginx-access.log;
  client_body_temp_path $work/nginx-temp;
  proxy_temp_path $work/nginx-temp;
  fastcgi_temp_path $work/nginx-temp;
  uwsgi_temp_path $work/nginx-temp;
  scgi_temp_path $work/nginx-temp;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { root $work/www; default_type application/json; }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$nginx_port/data.json" >/dev/null && break
  sleep 0.05
done

# 5. wrk scripts: each reads its POST body from a file, the same file the check below posts
post_script() {  # name build body
  local port_var="port_$2" url
  url="http://127.0.0.1:${!port_var}/"
  printf '%s' "$3" >"$work/$1-$2.json"
  cat >"$work/$1-$2.lua" <<LUA
local file = io.open("$work/$1-$2.json", "rb")
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/json;charset=utf-8"
LUA
  curl -s -X POST --data-binary @"$work/$1-$2.json" "$url" | grep -q '"ec":0' ||
    { echo "server_load: $1 is refused: $(curl -s -X POST --data-binary @"$work/$1-$2.json" "$url")" >&2; exit 1; }
}
fields='[\"nickname\",\"avatarurl\",\"totalcash\",\"videonum\",\"loginday\",\"continuousloginday\",\"totalpay\",\"withdrawalrecord\",\"maxlevel\",\"openid\"]'
for build in "${builds[@]}"; do
  player_var="player_$build"
  player="${!player_var}"
  post_script getPlayerData "$build" "{\"action\":\"getPlayerData\",\"playerid\":$player,$envelope,\"info\":\"$fields\"}"
  post_script login "$build" "{\"action\":\"login\",\"playerid\":$player,$envelope}"
  post_script videonum "$build" "{\"action\":\"updatePlayerData\",\"playerid\":$player,$envelope,\"event\":\"videonum\"}"
done

# 6. measure: requests/s and p99 from wrk's latency distribution. The three targets take
#    turns for ROUNDS rounds, so that a busy machine weighs on all of them alike; the median
#    round of each is reported.
rounds="${ROUNDS:-3}"
measure() {  # label url [script]
  local out rps p99 errors
  out="$(timeout $((duration + 30)) wrk -t"$threads" -c"$connections" -d"${duration}s" --latency ${3:+-s "$3"} "$2")"
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(grep -E 'Non-2xx|Socket errors' <<<"$out" | tr -s ' ' | paste -sd ';' || true)"
  printf '  %-30s %12s req/s   p99 %10s   %s\n' "$1" "$rps" "$p99" "$errors"
  echo "$rps $p99" >>"$work/$1.results"
}
echo "wrk: $connections connections, $threads threads, ${duration}s per run, $rounds rounds, loopback, $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
label() {  # target build
  if [ "$2" = compare ]; then echo "$1 (compare)"; else echo "$1"; fi
}
labels=(nginx)
for target in getPlayerData login videonum; do
  for build in "${builds[@]}"; do
    labels+=("$(label "$target" "$build")")
  done
done
for round in $(seq "$rounds"); do
  echo "round $round"
  measure nginx "http://127.0.0.1:$nginx_port/data.json"
  for target in getPlayerData login videonum; do
    for build in "${builds[@]}"; do
      port_var="port_$build"
      measure "$(label "$target" "$build")" "http://127.0.0.1:${!port_var}/" \
        "$work/$target-$build.lua"
    done
  done
done
for build in "${builds[@]}"; do
  refused="$(grep -c ' ec=[1-9]' "$work/$build/server.log" || true)"
  answered="$(grep -c ' action=' "$work/$build/server.log" || true)"
  echo "gwnet-server ($build) answers: $answered, of which with a non-zero ec: $refused"
done
python3 - "$work" "${labels[@]}" <<'PY'
import sys
work, labels = sys.argv[1], sys.argv[2:]
def p99_ms(text):
    for unit, factor in (("us", 0.001), ("ms", 1.0), ("s", 1000.0)):
        if text.endswith(unit):
            return float(text[: -len(unit)]) * factor
    return float("nan")
medians = {}
for name in labels:
    rows = [line.split() for line in open(f"{work}/{name}.results")]
    rps = sorted(float(r[0]) for r in rows)
    p99 = sorted(p99_ms(r[1]) for r in rows)
    medians[name] = (rps[len(rps) // 2], p99[len(p99) // 2])
print("median of the rounds")
for name, (rps, p99) in medians.items():
    ratio = rps / medians["nginx"][0]
    print(f"  {name:30s} {rps:12.0f} req/s   p99 {p99:7.2f} ms   {ratio:5.2f} x nginx req/s, "
          f"{p99 / medians['nginx'][1]:5.2f} x nginx p99")
PY
