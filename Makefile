# The README's commands. `make test` and `make demo` install what they need first; `make demo`
# builds only the program and the tools the demo runs, not the test programs.
BUILD ?= build
JOBS ?= $(shell nproc)
# cmake --build runs make inside make: without this every sub-make names the folders it enters.
MAKEFLAGS += --no-print-directory
# Extra configure options, e.g. CMAKE_FLAGS=-DNVSCORE_WERROR=ON (warnings as errors).
CMAKE_FLAGS ?=

.PHONY: setup build test demo bench clean

setup:
	bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

demo: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target nvscore nvscore-sample winping
	bash scripts/demo.sh $(BUILD)

bench: build
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
