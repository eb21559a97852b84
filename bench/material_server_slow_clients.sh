#!/usr/bin/env bash
# The material server against clients that hold its connections: how long a
# client sending a byte every 5 s (and every 1 s) is kept, and the time of
# normal requests while 200 idle or slow clients are held, first with no
# limit, then under a limit of 40 processes, and while 1000 idle clients are
# held under a limit of 64 open files (with the server's CPU use, which shows
# a spin). Only 127.0.0.1 is used.
# A process limit does not bind root, so as root the limited server runs as
# the user nobody.
set -euo pipefail
build=${1:-build}
server_bin="$build/kelpra-material-server"
root="$build/materials"
[ -x "$server_bin" ] && [ -d "$root" ] || { echo "build the game first (make build)"; exit 1; }
here=$(dirname "$0")
clients() { python3 "$here/slow_clients.py" "$@"; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0; sleep 0.05; done; return 1; }
as_limited_user=()
[ "$(id -u)" -eq 0 ] && as_limited_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

file=/dl/$(cd "$root" && find . -type f -name '*.png' | sort | sed -n '1s|^\./||p')
# start LABEL [LIMIT...]: a server on a free port, its pid in $server, its port in $port
start() {
  local label=$1; shift
  port=$(free_port)
  "$@" "$server_bin" --host 127.0.0.1 --port "$port" --root "$root" --data data >/dev/null 2>&1 &
  server=$!
  pids+=("$server")
  wait_port "$port" || { echo "$label: the server did not start"; return 1; }
  echo "== $label"
}
finish() {
  echo "   server $(kill -0 "$server" 2>/dev/null && echo alive || echo gone)"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}

start "no limit"
clients "$port" drip 5 "$file"
clients "$port" drip 1 "$file"
clients "$port" hold 200 idle "$file" "$server"
clients "$port" hold 200 slow "$file" "$server"
finish

start "prlimit --nproc=40" "${as_limited_user[@]}" prlimit --nproc=40
clients "$port" hold 200 idle "$file" "$server"
clients "$port" hold 200 slow "$file" "$server"
finish

# A thousand idle connections from one client against 64 descriptors: the
# normal requests should each be answered within 5 s.
start "prlimit --nofile=64" prlimit --nofile=64
clients "$port" hold 1000 idle "$file" "$server"
finish
