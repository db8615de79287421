# Thin wrapper around CMake. `make run` opens the editor, `make test` runs every test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local
DESTDIR    ?=
export CCACHE_NOHASHDIR := 1
export CCACHE_BASEDIR := $(abspath ..)

cmake_configure = cmake -S . -B $(1) -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(2) $(CMAKE_ARGS) >/dev/null

.PHONY: deps build run test sanitize test-tsan bench fuzz pictures docs format format-check install clean

deps:
	@scripts/install-deps.sh

build: deps
	@$(call cmake_configure,$(BUILD),)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/korvane-edit --simulate

test: build
	scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer trees are debug builds (JUCE's assertions and leak detector on),
# optimised a little so that the timing tests keep their margins.
debug_flags = -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1"

# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer at
# compile and link time; tests/lsan.supp names the few leaks that belong to
# system libraries.
sanitize: deps
	@$(call cmake_configure,build-asan,$(debug_flags) -DKORVANE_SANITIZE=address$(,)undefined)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  scripts/with-xvfb.sh ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The device link's tests under ThreadSanitizer.
test-tsan: deps
	@$(call cmake_configure,build-tsan,$(debug_flags) -DKORVANE_SANITIZE=thread)
	cmake --build build-tsan -j $(JOBS) --target korvane_link_tests korvane-speaker-sim
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  scripts/with-xvfb.sh ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L link

bench: build
	scripts/run-bench.sh $(BUILD)

# clang's share of JUCE's warning set is wider than GCC's, which CI builds with;
# the fuzzer's tree only reports them.
fuzz: deps
	@$(call cmake_configure,build-fuzz,-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON -DKORVANE_WERROR=OFF -DKORVANE_SANITIZE=address$(,)undefined)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_reports
	build-fuzz/bin/fuzz_reports -max_total_time=60 -max_len=64 tests/fuzz/corpus

pictures: build
	$(BUILD)/bin/korvane-make-pictures resources --sheet $(BUILD)/contact-sheet.png

# The user guide's screenshots: the editor on the simulated speaker, loaded with
# the example preset.
docs: build
	scripts/with-xvfb.sh $(BUILD)/bin/korvane-make-screenshots docs/screenshots tests/fixtures/stage-left.vpr

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each place, when a tracked source differs from its formatted self.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a package; without
# DESTDIR the desktop's caches and udev learn of the new files at once.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
	  udevadm control --reload-rules 2>/dev/null; \
	  update-mime-database "$(PREFIX)/share/mime" 2>/dev/null; \
	  update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null; \
	  gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor" 2>/dev/null; \
	  true; \
	fi

clean:
	rm -rf build build-asan build-tsan build-fuzz

, := ,
