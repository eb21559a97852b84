# The two commands of the README (`make run`, `make test`) and their helpers.
# Each one installs what it needs first, so a fresh Debian 12 machine is enough.

JOBS ?= $(shell nproc)
PORT ?= 8765
ARGS ?=

.PHONY: setup build dev web package run test fuzz bench bench-web bench-server kill-harness hostile-harness clean

setup:
	@bash scripts/setup

# The SDL family is built once from Debian's source into the user's cache
# (scripts/build-libs); every configure is told where.
LIBS = -DKELPRA_LIBS_PREFIX="$$(bash scripts/build-libs native | tail -1)"

build: setup
	cmake --preset release $(LIBS)
	cmake --build --preset release -j $(JOBS)

dev: setup
	cmake --preset dev $(LIBS)
	cmake --build --preset dev -j $(JOBS)

# The browser build in build/web (see docs/deploy.md); its libraries are
# built once into the user's cache.
web: dev
	@JOBS=$(JOBS) bash scripts/build-web

# The game's and the material server's Debian packages, in build/package/,
# on Debian's shared SDL libraries (so Debian's security updates reach them).
package: setup
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack

run: build
	@bash scripts/run-game build $(PORT) $(ARGS)

# A short run of each fuzzer first, so the test summary stays the last line.
test: dev web
	@bash scripts/fuzz 5
	ctest --preset dev -j $(JOBS)

# The fuzzers' long run: FUZZ_SECONDS each.
FUZZ_SECONDS ?= 600
fuzz: setup
	@bash scripts/fuzz $(FUZZ_SECONDS)

# Every benchmark, the material server's too; fails when one cannot run.
# KELPRA_BENCH_CORES and KELPRA_BENCH_PORT say where they run (bench/report.h).
bench: build
	cmake --build --preset release --target benchmarks -j $(JOBS)
	@failed=""; for b in build/bench/bench_*; do \
	  echo "== $$b"; "$$b" || failed="$$failed $$b"; \
	done; \
	echo "== bench/material_server_vs_nginx.sh"; bash bench/material_server_vs_nginx.sh build || failed="$$failed material_server_vs_nginx"; \
	echo "== bench/material_server_slow_clients.sh"; bash bench/material_server_slow_clients.sh build || failed="$$failed material_server_slow_clients"; \
	if [ -n "$$failed" ]; then echo "benchmarks that could not run:$$failed"; exit 1; fi

# The browser game on a phone-like machine: first visits over an emulated
# phone link and a minute of fishing at 4x CPU slow-down, on the cores
# KELPRA_BENCH_CORES names (0 and 1 when unset).
VISITS ?= 10
bench-web: web
	NODE_PATH=/usr/share/nodejs taskset -c $${KELPRA_BENCH_CORES:-0,1} node bench/web_phone.mjs --server build/dev/kelpra-material-server \
	  --page build/web/public --materials build/dev/materials --visits $(VISITS)

# The material server against nginx on the same files, then against clients
# that hold its connections.
bench-server: build
	@bash bench/material_server_vs_nginx.sh build
	@bash bench/material_server_slow_clients.sh build

# Kills a driver of the save flows KILLS times and starts two copies at once
# TWINS times, checking the save after each (see README).
KILLS ?= 200
TWINS ?= 30
kill-harness: dev
	build/dev/kelpra-kill-harness --game build/dev/kelpra --kills $(KILLS) --twins $(TWINS)

# The shipped game against a server that answers it in hostile ways (see README).
HOSTILE_PORT ?= 0
hostile-harness: build
	build/kelpra-hostile-harness --game build/kelpra --port $(HOSTILE_PORT)

clean:
	rm -rf build
