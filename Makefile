# The two commands a user needs: `make run` and `make test`.
BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps bench deb test-deb test-asan fuzz windows test-windows clean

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
	scripts/install-deps.sh test
	cmake --build $(BUILD)-bench -j$(JOBS) --target yanitor yanitor-bilgi
	bench/startup.sh $(BUILD)-bench $(BUILD)-bench

# The Debian package dist/yanitor_<version>_amd64.deb (CPack), built for /usr in
# its own folder, and its checks: lint, install, the menu entry, removal.
DEB_PAKET = $(BUILD)-deb/paket
# Debian's own build flags (hardening) for the packaged executable.
DEB_BAYRAK = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

deb: deps
	scripts/install-deps.sh deb
	cmake -S . -B $(BUILD)-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DYANITOR_BUILD_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_BAYRAK) CPPFLAGS) $$($(DEB_BAYRAK) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_BAYRAK) LDFLAGS)" $(CMAKE_ARGS)
	cmake --build $(BUILD)-deb -j$(JOBS) --target yanitor yanitor-bilgi
	rm -rf $(DEB_PAKET)
	cd $(BUILD)-deb && cpack -B $(CURDIR)/$(DEB_PAKET)
	mkdir -p dist && cp $(DEB_PAKET)/*.deb dist/

test-deb: deb
	scripts/install-deps.sh deb-test
	scripts/with-display.sh scripts/test-deb.sh dist/$$(basename $(DEB_PAKET)/*.deb)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# any report fails its test. Only outside libraries are suppressed (tests/*.supp).
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tests/ubsan.supp \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

test-asan: deps
	scripts/install-deps.sh test
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYANITOR_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j$(JOBS)
	env $(SANITIZER_ENV) scripts/with-display.sh ctest --test-dir $(BUILD)-asan --output-on-failure -j$(JOBS)

# The libFuzzer targets (clang), each run for FUZZ_SECONDS from its seeds in
# fuzz/corpus/; what they find is kept in $(BUILD)-fuzz, a crash there as crash-*.
FUZZ_SECONDS ?= 60
fuzz: deps
	scripts/install-deps.sh sanitize
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DYANITOR_FUZZ=ON -DYANITOR_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-fuzz -j$(JOBS) --target knowledge_base_fuzz lookup_fuzz
	for hedef in knowledge_base lookup; do \
	  mkdir -p $(BUILD)-fuzz/corpus/$$hedef; \
	  env $(SANITIZER_ENV) $(BUILD)-fuzz/fuzz/$${hedef}_fuzz -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=$(BUILD)-fuzz/$$hedef- $(BUILD)-fuzz/corpus/$$hedef fuzz/corpus/$$hedef \
	    >$(BUILD)-fuzz/$$hedef.log 2>&1 || { tail -n 60 $(BUILD)-fuzz/$$hedef.log; exit 1; }; \
	  echo "fuzz $$hedef: $$(grep -a '^Done' $(BUILD)-fuzz/$$hedef.log)"; \
	done

# Windows: a cross-build with mingw-w64 into dist/yanitor-windows-x86_64.zip,
# and its tests under Wine on a virtual display (Tcl/Tk cached in $(WINBUILD)/deps).
WINBUILD ?= build-windows

windows:
	scripts/windows/build.sh $(WINBUILD)

test-windows:
	scripts/windows/build.sh $(WINBUILD) tests
	scripts/with-display.sh scripts/windows/test.sh $(WINBUILD)

# Every build folder the targets above make, and the packages.
clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-deb $(BUILD)-asan $(BUILD)-fuzz $(WINBUILD) dist
