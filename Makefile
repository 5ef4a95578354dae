# Thin wrapper over CMake presets; every target installs what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
ARGS ?=

.PHONY: all setup configure build game run test test-asan bench format clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# The program and its content only: playing waits for no test or bench.
game: configure
	@cmake --build --preset default -j $(JOBS) --target vellicor_game

run: game
	@./build/default/src/vellicor $(ARGS)

test: build
	@cd build/default && ctest --output-on-failure -j $(JOBS)

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan_suppressions.txt:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build --preset default -j $(JOBS) --target vellicor_benches
	@for b in build/default/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.05; done

# The lints' fixture trees keep the faults they are written with.
format:
	@git ls-files '*.h' '*.cpp' | grep -v '/fixture/' | xargs clang-format -i

clean:
	@rm -rf build
