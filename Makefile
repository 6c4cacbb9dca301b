# The front door: thin targets over the CMake presets.
.PHONY: all deps configure build test run bench asan fuzz monkey shots clean

JOBS ?= $(shell nproc)

all: build

deps:
	@bash scripts/deps.sh

build/build.ninja: | deps
	cmake --preset dev

configure: build/build.ninja

build: deps configure
	cmake --build --preset dev -j $(JOBS)

test: build
	ctest --preset dev -j $(JOBS)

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

clean:
	rm -rf build build-asan build-fuzz
