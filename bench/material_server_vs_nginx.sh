#!/usr/bin/env bash
# The material server against nginx serving the same 100 pictures, under
# Debian's wrk: 2 threads cycling through the 100 files over kept-alive
# connections, at 5 and at 50 connections. nginx runs twice: with the site
# file that ships (packaging/kelpra-materials.nginx), whose disable_symlinks
# costs nginx a system call or two per folder of each path, and with that
# site's link checks off (disable_symlinks off), the faster reference, which
# the mark is taken against. All servers run on the same two cores (ours with
# its two event loops, each nginx with 2 workers), wrk on two others, and each
# writes one access-log line a request to a file (nginx a write a line, ours
# the lines of each round of events together). The runs are interleaved
# (the order rotates each round), and each figure is the median requests per
# second of ROUNDS runs of DURATION seconds, with their spread.
#
#   bash bench/material_server_vs_nginx.sh [BUILD_DIR]
#   KELPRA_BENCH_SERVER_CORES=0,1 KELPRA_BENCH_LOAD_CORES=2,3 (the cores)
#   KELPRA_BENCH_PORT=P (ours on P, nginx on P+1 and P+2; free ports when unset)
#   ROUNDS=5 DURATION=5
# Exits 1 when it cannot measure (no build, no wrk or nginx, fewer than four
# cores). Only 127.0.0.1 is used.
set -euo pipefail
build=${1:-build}
rounds=${ROUNDS:-5}
duration=${DURATION:-5}
server_cores=${KELPRA_BENCH_SERVER_CORES:-0,1}
load_cores=${KELPRA_BENCH_LOAD_CORES:-2,3}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
server_bin="$build/kelpra-material-server"
root="$build/materials"
nginx_bin=/usr/sbin/nginx
brotli_module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so

cores=$(nproc)
if [ "$cores" -lt 4 ]; then
  echo "material server vs nginx: not measured: $cores cores here, and the servers and wrk need two each"
  exit 1
fi
[ -x "$server_bin" ] && [ -d "$root" ] || { echo "material server vs nginx: not measured: build first (make build)"; exit 1; }
command -v wrk >/dev/null && [ -x "$nginx_bin" ] ||
  { echo "material server vs nginx: not measured: wrk or nginx missing (scripts/setup installs them)"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0; sleep 0.05; done; return 1; }

if [ -n "${KELPRA_BENCH_PORT:-}" ]; then
  ours=$KELPRA_BENCH_PORT; site=$((KELPRA_BENCH_PORT + 1)); plain=$((KELPRA_BENCH_PORT + 2))
else
  ours=$(free_port); site=$(free_port); plain=$(free_port)
fi
tree=$(realpath "$root")

taskset -c "$server_cores" "$server_bin" --host 127.0.0.1 --port "$ours" --root "$tree" --data "$source_dir/data" \
  >"$work/ours-access.log" 2>"$work/ours-errors.log" &
pids+=($!)
# start_nginx NAME PORT [SED...]: the shipped site on 127.0.0.1:PORT without TLS, over the tree.
start_nginx() {
  local name=$1 port=$2 dir="$work/$1"; shift 2
  mkdir -p "$dir"
  sed -e "s|listen 443 ssl;|listen 127.0.0.1:$port;|" -e '/ssl_certificate/d' -e "s|/srv/kelpra/materials|$tree|" \
    -e "s|/srv/kelpra/web|$work/no-web|" "$@" "$source_dir/packaging/kelpra-materials.nginx" >"$dir/site.conf"
  cat >"$dir/nginx.conf" <<CONF
load_module $brotli_module;
daemon off;
worker_processes 2;
pid $dir/nginx.pid;
error_log $dir/errors.log;
user $(id -un);
events { worker_connections 1024; }
http {
  access_log $dir/access.log;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $dir; proxy_temp_path $dir; fastcgi_temp_path $dir; uwsgi_temp_path $dir; scgi_temp_path $dir;
  include $dir/site.conf;
}
CONF
  taskset -c "$server_cores" "$nginx_bin" -c "$dir/nginx.conf" -p "$dir" -e "$dir/errors.log" &
  pids+=($!)
}
start_nginx site "$site"
start_nginx plain "$plain" -e 's|disable_symlinks on[^;]*;|disable_symlinks off;|'
wait_port "$ours" && wait_port "$site" && wait_port "$plain" ||
  { echo "material server vs nginx: not measured: a server did not start"; cat "$work"/*errors.log "$work"/*/errors.log; exit 1; }

(cd "$tree" && find . -type f \( -name '*.png' -o -name '*.jpg' \)) | sed 's|^\./|/dl/|' | sort | sed -n '1,100p' >"$work/files"
[ "$(wc -l <"$work/files")" -eq 100 ] || { echo "material server vs nginx: not measured: the tree has fewer than 100 pictures"; exit 1; }
bytes=$(cd "$tree" && sed 's|^/dl/||' "$work/files" | xargs stat -c %s | awk '{s+=$1} END {print s}')
cat >"$work/files.lua" <<LUA
local paths = {}
for line in io.lines("$work/files") do paths[#paths + 1] = line end
local next_path = 0
request = function()
  next_path = next_path % #paths + 1
  return wrk.format("GET", paths[next_path])
end
LUA

# run PORT CONNECTIONS -> requests per second; a reply that is not 200 makes the run fail.
run() {
  local out
  out=$(taskset -c "$load_cores" wrk -t2 -c"$2" -d"${duration}s" -s "$work/files.lua" "http://127.0.0.1:$1/")
  if grep -qE "Non-2xx|Socket errors" <<<"$out"; then
    echo "material server vs nginx: a run on port $1 had failures:" >&2
    echo "$out" >&2
    return 1
  fi
  awk '/^Requests\/sec:/ {print $2}' <<<"$out"
}
stats() {  # numbers on stdin -> "median (min-max)"
  sort -n | awk '{a[NR]=$1} END {printf "%.0f (%.0f-%.0f)", a[int((NR+1)/2)], a[1], a[NR]}'
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "material server vs nginx $("$nginx_bin" -v 2>&1 | sed 's|.*/||'): 100 pictures ($bytes bytes) cycled by wrk -t2,"
echo "  servers on cores $server_cores, wrk on cores $load_cores, $rounds interleaved runs of ${duration}s each, $cores cores here"
echo "  load before: $(cut -d' ' -f1-3 /proc/loadavg)"
servers=(ours site plain)
port_of() { case $1 in ours) echo "$ours" ;; site) echo "$site" ;; plain) echo "$plain" ;; esac; }
for connections in 5 50; do
  for server in "${servers[@]}"; do run "$(port_of "$server")" "$connections" >/dev/null; done  # warm-up
  for round in $(seq "$rounds"); do
    for i in 0 1 2; do
      server=${servers[$(((round + i) % 3))]}
      run "$(port_of "$server")" "$connections" >>"$work/$server.$connections"
    done
  done
done
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  requests/s, median (spread of $rounds runs):"
printf "  %11s | %21s | %21s | %21s | %s\n" connections "material server" "nginx, shipped site" "nginx, no link checks" \
  "faster nginx / ours (mark: at most 1.20)"
met=yes
for connections in 5 50; do
  ours_median=$(median <"$work/ours.$connections")
  best=$( (median <"$work/site.$connections"; median <"$work/plain.$connections") | sort -n | tail -1)
  ratio=$(awk "BEGIN {printf \"%.2f\", $best / $ours_median}")
  awk "BEGIN {exit !($ratio > 1.20)}" && met=no
  printf "  %11s | %21s | %21s | %21s | %s\n" "$connections" "$(stats <"$work/ours.$connections")" \
    "$(stats <"$work/site.$connections")" "$(stats <"$work/plain.$connections")" "$ratio"
done
echo "  access-log lines: material server $(grep -c '" 200 ' "$work/ours-access.log"), nginx $(cat "$work"/site/access.log "$work"/plain/access.log | wc -l)"
echo "  mark (within 1.2x of nginx at 5 and at 50 connections): $([ $met = yes ] && echo met || echo missed)"
