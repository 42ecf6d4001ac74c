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

clean:
	rm -rf $(BUILD)
