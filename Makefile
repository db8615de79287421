# Thin wrapper around CMake. `make run` opens the editor, `make test` runs every test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local
DESTDIR    ?=
export CCACHE_NOHASHDIR := 1
export CCACHE_BASEDIR := $(abspath ..)

# ccache where installed: a packager's machine may not have it.
launcher = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake_configure = cmake -S . -B $(1) -G Ninja $(launcher) $(2) $(CMAKE_ARGS) >/dev/null

.PHONY: deps build programs run test sanitize test-tsan bench fuzz pictures fonts docs screenshots format \
	format-check install package package-install-test clean \
	windows test-windows windows-installer windows-screenshots

deps:
	@scripts/install-deps.sh

build: deps
	@$(call cmake_configure,$(BUILD),-DBUILD_TESTING=ON)
	cmake --build $(BUILD) -j $(JOBS)

# The programs alone, as a packager builds them: no tests, benchmarks or
# picture tool, and no dependency installer (scripts/install-deps.sh programs
# lists what they need).
programs:
	@$(call cmake_configure,$(BUILD),-DBUILD_TESTING=OFF)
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

# The embedded faces, cut from Debian's Liberation Sans (see the script).
fonts:
	@scripts/install-deps.sh fonts
	scripts/make-fonts.py

# The user guide's screenshots: the editor on the simulated speaker, loaded with
# the example preset.
docs: build
	scripts/with-xvfb.sh $(BUILD)/bin/korvane-make-screenshots docs/screenshots tests/fixtures/stage-left.vpr

# The software centre's pictures: three of the guide's, as make docs takes them.
screenshots: docs
	mkdir -p packaging/screenshots
	cp docs/screenshots/setup-online.png packaging/screenshots/setup.png
	cp docs/screenshots/configuration.png packaging/screenshots/configuration.png
	cp docs/screenshots/equaliser-eq.png packaging/screenshots/equaliser.png

# 64-bit Windows, cross-built with MinGW-w64; the third-party libraries are
# built once into $(WINDOWS_BUILD)/prefix and reused.
WINDOWS_BUILD ?= build-windows
windows_prefix = $(abspath $(WINDOWS_BUILD))/prefix

windows:
	@JOBS=$(JOBS) scripts/windows-deps.sh $(windows_prefix)
	@$(call cmake_configure,$(WINDOWS_BUILD),-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/toolchains/mingw64-posix.cmake) \
	  -DKORVANE_WINDOWS_PREFIX=$(windows_prefix) -DCMAKE_C_COMPILER_LAUNCHER=ccache)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The tests under Wine, in the same private X display as `make test`.
test-windows: windows
	scripts/with-xvfb.sh scripts/windows-wine.sh --session ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

windows-installer: windows
	scripts/windows-installer.sh $(WINDOWS_BUILD)

# The guide's screenshots as the Windows build draws them, under Wine.
windows-screenshots: windows
	scripts/with-xvfb.sh scripts/windows-wine.sh --session scripts/windows-wine.sh \
	  $(WINDOWS_BUILD)/bin/korvane-make-screenshots.exe Z:$(abspath $(WINDOWS_BUILD))/screenshots \
	  Z:$(abspath tests/fixtures/stage-left.vpr)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each place, when a tracked source differs from its formatted self.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages a package; without
# DESTDIR the desktop's caches and udev learn of the new files at once. The
# prefix is set at configure time too, since it decides where the udev rule goes.
install: CMAKE_ARGS += -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
	  udevadm control --reload-rules 2>/dev/null; \
	  update-mime-database "$(PREFIX)/share/mime" 2>/dev/null; \
	  update-desktop-database -q "$(PREFIX)/share/applications" 2>/dev/null; \
	  gtk-update-icon-cache -q -t "$(PREFIX)/share/icons/hicolor" 2>/dev/null; \
	  true; \
	fi

# The Debian package, built in its own release tree with Debian's hardening
# flags, then checked by lintian (README, "The Debian package").
PACKAGE_BUILD ?= build-package
deb_flags = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@scripts/install-deps.sh package
	@$(call cmake_configure,$(PACKAGE_BUILD),-DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_C_FLAGS=$$($(deb_flags) CPPFLAGS) $$($(deb_flags) CFLAGS)" \
	  "-DCMAKE_CXX_FLAGS=$$($(deb_flags) CPPFLAGS) $$($(deb_flags) CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$($(deb_flags) LDFLAGS)")
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	scripts/check-package.sh $(PACKAGE_BUILD)

# Installs the package into a fresh Debian 12 root (debootstrap), runs the
# programs there, removes it and checks that nothing is left (run as root).
package-install-test: package
	scripts/test-package-install.sh $(PACKAGE_BUILD)

clean:
	rm -rf build build-asan build-tsan build-fuzz build-package build-windows

, := ,
