#!/usr/bin/env bash
# The material server against nginx on the same 100 pictures: each round fetches
# them all, 5 at a time over kept-alive connections, and the median round of each
# is printed with their ratio. Then the server is started under a limit of 40
# processes with 200 slow clients holding connections, and the time of one
# normal request is printed. Only 127.0.0.1 is used.
# nginx comes from Debian's packages (scripts/setup installs it).
set -euo pipefail
build=${1:-build}
rounds=${ROUNDS:-15}
server_bin="$build/kelpra-material-server"
root="$build/materials"
[ -x "$server_bin" ] && [ -d "$root" ] || { echo "build the game first (make build)"; exit 1; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0; sleep 0.05; done; return 1; }

ours=$(free_port); theirs=$(free_port)
"$server_bin" --host 127.0.0.1 --port "$ours" --root "$root" --data data >"$work/server.log" 2>&1 &
pids+=($!)
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
user $(id -un);
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  keepalive_requests 100;
  types { image/png png; image/jpeg jpg; }
  client_body_temp_path $work; proxy_temp_path $work; fastcgi_temp_path $work; uwsgi_temp_path $work; scgi_temp_path $work;
  server { listen 127.0.0.1:$theirs; location /dl/ { alias $(realpath "$root")/; } }
}
CONF
"$nginx_bin" -c "$work/nginx.conf" -p "$work" &
pids+=($!)
wait_port "$ours"; wait_port "$theirs"

(cd "$root" && find . -type f -name '*.png' -o -type f -name '*.jpg') | sed 's|^\./||' | sort | head -100 >"$work/files"
fetch_list() {  # port -> curl config fetching every file to /dev/null
  while read -r f; do printf 'url = "http://127.0.0.1:%s/dl/%s"\noutput = "/dev/null"\n' "$1" "$f"; done <"$work/files"
}
fetch_list "$ours" >"$work/ours.curl"; fetch_list "$theirs" >"$work/theirs.curl"
round_ms() { local start end; start=$(date +%s%N); curl -s --no-progress-meter --fail --parallel --parallel-max 5 -K "$1"; end=$(date +%s%N); echo $(((end - start) / 1000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for _ in 1 2; do round_ms "$work/ours.curl" >/dev/null; round_ms "$work/theirs.curl" >/dev/null; done
ours_us=$(for _ in $(seq "$rounds"); do round_ms "$work/ours.curl"; done | median)
theirs_us=$(for _ in $(seq "$rounds"); do round_ms "$work/theirs.curl"; done | median)
echo "100 files, 5 parallel, median of $rounds rounds: material server ${ours_us} us, nginx ${theirs_us} us, ratio $(awk "BEGIN {printf \"%.2f\", $ours_us / $theirs_us}")"

# Under a process limit, with 200 clients that connect and drip a byte a second.
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
limited=$(free_port)
prlimit --nproc=40 "$server_bin" --host 127.0.0.1 --port "$limited" --root "$root" --data data >"$work/limited.log" 2>&1 &
pids+=($!)
wait_port "$limited"
python3 - "$limited" <<'PY' &
import socket, sys, time
port = int(sys.argv[1]); held = []
for _ in range(200):
    s = socket.create_connection(("127.0.0.1", port)); s.send(b"G"); held.append(s)
end = time.time() + 12
while time.time() < end:
    for s in held:
        try: s.send(b"E")
        except OSError: pass
    time.sleep(1)
PY
pids+=($!)
sleep 2
first=$(head -1 "$work/files")
start=$(date +%s%N)
status=$(curl -s -o /dev/null -w '%{http_code}' --max-time 30 "http://127.0.0.1:$limited/dl/$first" || true)
end=$(date +%s%N)
echo "nproc 40, 200 slow clients held: a normal request got $status in $(((end - start) / 1000000)) ms; server $(kill -0 "${pids[2]}" 2>/dev/null && echo alive || echo gone)"
