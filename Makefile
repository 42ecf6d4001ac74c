# The two commands a user needs: `make run` and `make test`.
BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps bench clean

run: deps build
	./$(BUILD)/yanitor

test: deps
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)
	scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS) --target yanitor

deps:
	scripts/install-deps.sh

# Release build of the benchmark in its own folder; prints a markdown table.
bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DYANITOR_BUILD_BENCH=ON -DYANITOR_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-bench -j$(JOBS) --target yanitor_bench
	./$(BUILD)-bench/bench/yanitor_bench $(BENCH_ARGS)

clean:
	rm -rf $(BUILD)
