# The front door: thin targets over the CMake presets.
.PHONY: all deps configure build test run bench asan fuzz monkey shots clean web run-web test-web bench-web format

JOBS ?= $(shell nproc)

all: build

deps:
	@bash scripts/deps.sh

# CMake's set-up report is kept in build/configure.log and shown only when the set-up fails.
build/build.ninja: | deps
	@mkdir -p build && cmake --preset dev >build/configure.log || { cat build/configure.log; exit 1; }
	@echo "configure: build/ set up with CMake (its report: build/configure.log)"

configure: build/build.ninja

# Ninja's one progress line on a terminal; elsewhere (a log, CI) no line per step, only what the
# steps themselves print.
build: deps configure
	@if [ -t 1 ]; then cmake --build --preset dev -j $(JOBS); else cmake --build --preset dev -j $(JOBS) -- --quiet; fi

test: build
	@JOBS=$(JOBS) bash scripts/test.sh

run: build
	@bash scripts/run.sh $(ARGS)

bench: build
	@bash scripts/bench.sh

# Contact sheets of every screen at three screen sizes and of every patient (build/shots/).
shots: build
	@bash tools/shots/shots.sh build build/shots

build-asan/build.ninja: | deps
	cmake --preset asan

asan: deps build-asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	@bash scripts/fuzz.sh

monkey: deps build-asan/build.ninja
	@bash scripts/monkey.sh

# The browser build (build-web/site/), served on 127.0.0.1, and its tests in headless chromium.
web:
	@JOBS=$(JOBS) bash scripts/web.sh

run-web: web
	@bash scripts/run-web.sh

test-web: web build
	@bash scripts/test-web.sh

bench-web: web build
	@node bench/web/web_vs_native.mjs build-web/site build

# Formats every C++ file with .clang-format (CI checks with scripts/format.sh).
format: deps
	@bash scripts/format.sh --fix

clean:
	rm -rf build build-asan build-fuzz build-web
