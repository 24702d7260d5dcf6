# The README's commands. `make test` and `make demo` install what they need first; `make demo`
# builds only the program and the tools the demo runs, not the test programs.
BUILD ?= build
JOBS ?= $(shell nproc)
# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer + libFuzzer) of
# `make test-asan` and `make fuzz`, apart from the ordinary one.
SANITIZE_BUILD ?= build-asan
# `make fuzz SECONDS=N`: how long each fuzz target runs.
SECONDS ?= 60
# `make test-asan ASAN_TESTS=subset` runs the subset .ci/run uses (scripts/test-asan.sh).
ASAN_TESTS ?= all
# cmake --build runs make inside make: without this every sub-make names the folders it enters.
MAKEFLAGS += --no-print-directory
# Extra configure options, e.g. CMAKE_FLAGS=-DNVSCORE_WERROR=ON (warnings as errors).
CMAKE_FLAGS ?=
# CI (CI=true, as .ci/run sets it) builds with warnings as errors: a new warning fails it there,
# while a user's plain `make test` (perhaps with a newer compiler) only warns.
ifeq ($(CI),true)
CMAKE_FLAGS += -DNVSCORE_WERROR=ON
endif

.PHONY: setup build test test-asan fuzz demo bench clean

setup:
	bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

$(SANITIZE_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNVSCORE_SANITIZE=ON

test-asan: setup $(SANITIZE_BUILD)/CMakeCache.txt
	bash scripts/test-asan.sh $(SANITIZE_BUILD) $(ASAN_TESTS) $(JOBS)

fuzz: setup $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target nv_fuzzers
	bash scripts/fuzz.sh $(SANITIZE_BUILD) $(SECONDS)

demo: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target nvscore nvscore-sample winping
	bash scripts/demo.sh $(BUILD)

bench: build
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
