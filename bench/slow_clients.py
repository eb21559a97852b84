"""Slow and idle clients against a server on 127.0.0.1, for
material_server_slow_clients.sh. Prints one line of figures per run.

  slow_clients.py PORT drip SECONDS PATH
      one client sending its request a byte every SECONDS: how long until
      the server lets it go
  slow_clients.py PORT hold COUNT idle|slow PATH [PID]
      COUNT clients that connect and send nothing (idle) or a byte a second
      (slow); meanwhile five normal requests for PATH, a second apart, are
      timed, and the server's CPU use (PID) over them is printed
"""
import os
import resource
import socket
import sys
import threading
import time
import urllib.request

port = int(sys.argv[1])
# A thousand connections need more descriptors than a shell usually gives.
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
mode = sys.argv[2]


def request_bytes(path):
    return f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode()


def drip(period, path):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(period)
    start = time.time()
    for byte in request_bytes(path):
        try:
            s.send(bytes([byte]))
            s.recv(1)  # closed, or answered before the request was whole
            break
        except socket.timeout:
            continue
        except OSError:
            break
        if time.time() - start > 120:
            print(f"a byte every {period:g} s: still held after 120 s")
            return
    print(f"a byte every {period:g} s: let go after {time.time() - start:.1f} s")


def cpu_seconds(pid):
    if not pid:
        return 0.0
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / 100.0


def open_sockets(pid):
    """How many sockets the server holds: the listener and its connections."""
    if not pid:
        return 0
    count = 0
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            count += os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
        except OSError:
            pass
    return count


def hold(count, kind, path, pid):
    held, refused = [], 0
    stop = threading.Event()

    def trickle():
        # The rest of the request, a byte a second, on every connection held so far.
        body = request_bytes(path)[1:]
        for at in range(len(body)):
            if stop.wait(1):
                return
            for s in list(held):
                try:
                    s.send(body[at:at + 1])
                except OSError:
                    pass

    if kind == "slow":
        threading.Thread(target=trickle, daemon=True).start()
    for _ in range(count):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2)
            if kind == "slow":
                s.send(b"G")
            held.append(s)
        except OSError:
            refused += 1
    time.sleep(2)
    cpu_before, wall_before = cpu_seconds(pid), time.time()
    # Several requests, each on a new connection: one may slip in by luck.
    times, statuses, most_held = [], set(), 0
    for _ in range(5):
        most_held = max(most_held, open_sockets(pid) - 1)
        start = time.time()
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=60) as reply:
                reply.read()
                statuses.add(str(reply.status))
        except Exception as error:  # the figure to print is what went wrong
            statuses.add(type(error).__name__)
        times.append(time.time() - start)
        time.sleep(max(0.0, 1 - times[-1]))
    cpu = (cpu_seconds(pid) - cpu_before) / (time.time() - wall_before)
    stop.set()
    for s in held:
        s.close()
    line = (f"{count} {kind} clients held ({len(held)} connected, {refused} refused): 5 normal requests got "
            f"{'/'.join(sorted(statuses))}, slowest {max(times) * 1000:.0f} ms, median {sorted(times)[2] * 1000:.0f} ms")
    if pid:
        line += f"; the server held up to {most_held} connections, CPU {cpu * 100:.0f} %"
    print(line)


if mode == "drip":
    drip(float(sys.argv[3]), sys.argv[4])
elif mode == "hold":
    hold(int(sys.argv[3]), sys.argv[4], sys.argv[5], int(sys.argv[6]) if len(sys.argv) > 6 else 0)
