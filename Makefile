# The two commands: `make run` plays, `make test` runs every test.
# Both install what is missing, configure and build into build/ first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

PACKAGES = cmake g++ make pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev \
           xvfb xauth xdotool x11-utils xfonts-base flite sox libsox-fmt-all festival festvox-us-slt-hts \
           clang libclang-rt-14-dev python3 libsdl2-ttf-dev fonts-dejavu-core dpkg-dev lintian \
           libspeechd-dev speech-dispatcher speech-dispatcher-audio-plugins libx11-dev time \
           python3-numpy

# The Windows build: the cross compilers, GoogleTest's sources, zip, wine for the tests,
# and what `apt-get source` needs to unpack SDL2, SDL2_ttf and FreeType.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest \
                   zip unzip wine wine64 dpkg-dev fonts-dejavu-core

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all run test deps build package build-asan test-asan test-fast test-shuffled bench fuzz clean \
        windows windows-deps test-windows test-linux

all: build

# Installs those of the packages $(1) that are missing.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# Each target's sources compile in batches: a fresh build takes about half the CPU.
UNITY = -DCMAKE_UNITY_BUILD=ON

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(UNITY) $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tavimo

# The Debian package build/tavimo_VERSION_ARCH.deb, checked by lintian.
package: build
	cd $(BUILD) && cpack -G DEB
	lintian --tag-display-limit 0 $(BUILD)/tavimo_*.deb

# The whole suite, each kind of test once: the unit tests (one process a binary, their tests
# shuffled with seed TEST_SEED: a test that leans on another's leftovers fails, and
# `make test TEST_SEED=N` repeats the order) beside the roads; then the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with the road that quits the sanitizer
# build's game (leaks inside system libraries: tests/lsan.supp); then the Windows build's
# tests under wine. The roads mostly wait for the game's sound, which plays at its own
# pace, so more of them run at once than there are cores (TEST_JOBS). The Windows packages
# and libraries are installed and built beside the Linux stages (tools/suite.sh), at a low
# priority. Each stage says how long it took.
TEST_SEED ?= 2026
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 3 )))
CTEST = GTEST_RANDOM_SEED=$(TEST_SEED) ctest --output-on-failure

test:
	@bash tools/suite.sh $(WIN_DEPS) $(MAKE) --no-print-directory

# The Linux ctest alone (make test runs it as one of its stages).
test-linux: build
	cd $(BUILD) && $(CTEST) -j $(TEST_JOBS)

# The unit tests alone (shuffled as in `make test`).
test-fast: build
	cd $(BUILD) && $(CTEST) -j $(JOBS) -LE e2e

test-shuffled: test-fast

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAVIMO_SANITIZE=ON $(UNITY) -DTAVIMO_ASSETS=OFF -DTAVIMO_ASSET_DIR=$(abspath $(BUILD)) $(CMAKE_ARGS)

# Only what its run needs: the unit tests, the tools they run and the program.
build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests tavimo

test-asan: build-asan build
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp):print_suppressions=0 \
	  $(CTEST) -j $(JOBS) -LE e2e

# The engine's benchmark runs Debian's qqwing solver beside ours on the same input.
# Each libFuzzer target for FUZZ_SECONDS over its committed corpus (tests/fuzz/corpus/NAME,
# read only) and the inputs it found before (build-fuzz/corpus/NAME). Needs clang; the
# whole core is instrumented so that coverage reaches the readers.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS    = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
FUZZ_TARGETS  = $(patsubst tests/fuzz/%.cpp,fuzz_%,$(wildcard tests/fuzz/*.cpp))

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMO_FUZZ=ON \
	  -DTAVIMO_TESTS=OFF -DTAVIMO_ASSETS=OFF -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  name=$${t#fuzz_}; work=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$work; \
	  seeds=tests/fuzz/corpus/$$name; [ -d $$seeds ] || seeds=; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$name- $$work $$seeds || exit 1; \
	done

# The listener (bench/listen.py) hears the recordings through pocketsphinx.
BENCH_PACKAGES = qqwing libqqwing-dev pocketsphinx pocketsphinx-en-us

bench: deps
	$(call install_missing,$(BENCH_PACKAGES))
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVIMO_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done

# The Windows release build-windows/tavimo-VERSION-windows-x64.zip, cross-built with
# mingw-w64. SDL2, SDL2_ttf and FreeType come from Debian's source packages and are built
# once into build-windows/deps; the recordings are the Linux build's.
WIN_BUILD ?= build-windows
WIN_DEPS  ?= $(WIN_BUILD)/deps

windows-deps: deps
	$(call install_missing,$(WINDOWS_PACKAGES))
	JOBS=$(JOBS) bash cmake/windows/deps.sh $(WIN_DEPS)

$(WIN_BUILD)/CMakeCache.txt: | windows-deps
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/windows/mingw-w64.cmake) \
	  -DCMAKE_BUILD_TYPE=Release $(UNITY) -DTAVIMO_ASSETS=OFF -DTAVIMO_ASSET_DIR=$(abspath $(BUILD)) \
	  -DTAVIMO_DEPS_DIR=$(abspath $(WIN_DEPS)) -DCMAKE_FIND_ROOT_PATH=$(abspath $(WIN_DEPS)) \
	  -DTAVIMO_MAKEPAK=$(abspath $(BUILD))/makepak $(CMAKE_ARGS)

windows: build windows-deps $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(WIN_BUILD) -j $(JOBS)
	cmake --build $(WIN_BUILD) --target windows_zip

# The unit tests cross-built and run under wine, one process a test binary, in a wine
# prefix of the build's own (made once); then the Windows road, which makes its own.
WINE_ENV = WINEPREFIX=$(abspath $(WIN_BUILD))/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Only what its tests need: the zip (which the roads unpack) and the unit tests.
test-windows: build windows-deps $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(WIN_BUILD) -j $(JOBS) --target windows_zip unit_tests
	@[ -d $(WIN_BUILD)/wine ] || $(WINE_ENV) wineboot -i
	@# One server for every test's start; the one wineboot left may still be up, which is as good.
	-$(WINE_ENV) wineserver -p
	@# The prefix's services start here, not under the first test: what they inherit of that
	@# test's output would keep ctest waiting for its end.
	$(WINE_ENV) wine cmd /c exit </dev/null >/dev/null 2>&1
	cd $(WIN_BUILD) && $(WINE_ENV) $(CTEST) -j $(JOBS); \
	  status=$$?; $(WINE_ENV) wineserver -k; exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz
