# Thin wrappers over scripts/ and CMake. Each kind of build has its own tree:
# `make run` RelWithDebInfo in build/ (the application only, no tests or
# benchmarks), `make test` the unoptimised Test type in
# build-test/, `make bench` Release in build-bench/, `make test-asan` Debug with
# sanitizers in build-asan/, `make fuzz` the libFuzzer targets (clang) in
# build-fuzz/, each run for FUZZ_SECONDS.
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
ASAN_BUILD_DIR ?= build-asan
BENCH_BUILD_DIR ?= build-bench
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# clang compiles the unoptimised test and sanitizer builds in about a third of
# GCC's time and the run tree (then -O2 -g) with about 14 % less CPU time (measured
# cold: 38 against 44 CPU-minutes); `FAST_CXX=` (empty) on the make line, or a
# machine without clang, falls back to the default compiler. The benchmark tree
# takes clang too: GCC 12 rejects a braced list of literals inside a co_await.
FAST_CXX ?= $(shell command -v clang++ 2>/dev/null)
FAST_CC ?= $(shell command -v clang 2>/dev/null)
FAST_COMPILER = $(if $(FAST_CXX),-DCMAKE_CXX_COMPILER=$(FAST_CXX) -DCMAKE_C_COMPILER=$(FAST_CC))

RUN_OPTIONS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_BUILD_TESTS=OFF -DTARVEX_BUILD_BENCH=OFF $(FAST_COMPILER)

.PHONY: deps build run test bench test-asan fuzz clean configure-run

deps:
	scripts/install-deps

# Only what runs: the tests and benchmarks have trees of their own.
build: deps
	scripts/build $(BUILD_DIR) $(RUN_OPTIONS)

# Configures `make run`'s tree with its own options in a fresh folder and builds
# nothing: a CMake file that only works with the tests on fails here in seconds.
configure-run: deps
	scripts/configure-check $(RUN_OPTIONS)

run: build
	scripts/run $(BUILD_DIR)

test: deps
	scripts/build $(TEST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Test $(FAST_COMPILER)
	scripts/test $(TEST_BUILD_DIR)

bench: deps
	scripts/build $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_BENCH=ON -DTARVEX_BUILD_TESTS=ON $(FAST_COMPILER)
	scripts/bench $(BENCH_BUILD_DIR)

test-asan: deps
	scripts/build $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DTARVEX_SANITIZE=ON $(FAST_COMPILER)
	scripts/test $(ASAN_BUILD_DIR)

fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUILD_DIR=$(FUZZ_BUILD_DIR) scripts/fuzz

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(ASAN_BUILD_DIR) $(BENCH_BUILD_DIR) $(FUZZ_BUILD_DIR)
