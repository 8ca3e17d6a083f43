# The user's entry point. Every target installs what is missing first (scripts/deps.sh).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
CMAKE_FLAGS ?=
# The developer's builds have the tests and benchmarks; `make test` adds warnings as errors
# (a target-specific value, so the release build it depends on gets it too, and the cache
# keeps it for later `make build` runs).
DEVELOPER_FLAGS = -DBUILD_TESTING=ON -DPANEL_BENCHMARKS=ON
test: DEVELOPER_FLAGS += -DPANEL_WARNINGS_AS_ERRORS=ON
MAKEFLAGS += --no-print-directory
# Where `make install` puts the programs and their files: PREFIX, inside DESTDIR when that is
# set (a staging folder, as packagers use).
PREFIX ?= /usr/local
DESTDIR ?=

# How each build folder is configured: the release build, the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (no Qt), the fuzz targets (clang), and the
# 32-bit Windows build (MinGW-w64).
CONFIGURE_build = cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(DEVELOPER_FLAGS) $(CMAKE_FLAGS)
CONFIGURE_build-asan = cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPANEL_SANITIZE=ON -DPANEL_WITH_QT=OFF $(DEVELOPER_FLAGS)
CONFIGURE_build-fuzz = CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEL_FUZZ=ON $(DEVELOPER_FLAGS)
CONFIGURE_build-win32 = cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release $(DEVELOPER_FLAGS)
TEST_FOLDERS = build build-asan build-fuzz build-win32

.PHONY: all deps build test run bench fuzz screenshot package clean windows windows-package check-reproducible install uninstall help

all: build

deps:
	@bash scripts/deps.sh

# Release build; the programs and the panel picture land in build/bin/.
build: deps
	@$(CONFIGURE_build) >/dev/null
	@cmake --build build -j $(JOBS)

# Every test of every build folder. The four folders are built side by side, sharing JOBS
# jobs, then tested side by side (the fuzz targets for 20 s each, the Windows programs under
# Wine), beside the check that two clones of the last commit ship the same bytes; each
# folder's test report, and the check's, comes in one piece when it has ended.
test: deps
	@bash scripts/windows_deps.sh
	@$(MAKE) -j $(JOBS) DEVELOPER_FLAGS="$(DEVELOPER_FLAGS)" $(addprefix compile-,$(TEST_FOLDERS))
	@$(MAKE) -j 5 --output-sync=target $(addprefix check-,$(TEST_FOLDERS)) check-reproducible

compile-%:
	@$(CONFIGURE_$*) >/dev/null
	+@cmake --build $*

check-%:
	ctest --test-dir $* --output-on-failure -j $(JOBS)

# The 32-bit Windows build (MinGW-w64): panelview.exe, switchdump.exe and the picture in
# build-win32/bin/, and the Windows tests that `make test` runs under Wine.
windows:
	@bash scripts/windows_deps.sh
	@$(CONFIGURE_build-win32) >/dev/null
	@cmake --build build-win32 -j $(JOBS)

# The Windows programs as users get them: build-win32/panelview-<version>-win32.zip and the
# installer build-win32/panelview-<version>-win32.msi.
windows-package:
	@bash scripts/windows_deps.sh
	@$(CONFIGURE_build-win32) >/dev/null
	@cmake --build build-win32 -j $(JOBS) --target windows_package

# Two clones of the last commit, built at different paths and times, must ship the same bytes.
check-reproducible:
	@JOBS=$(JOBS) bash scripts/check_reproducible.sh

run: build
	@bash scripts/run.sh

# Google Benchmark programs (build/bench/bench_*), then the measuring scripts (bench/*.sh); the
# Windows program's start under Wine is timed too once `make windows` has built it.
bench: build
	@for program in build/bench/bench_*; do [ -x "$$program" ] && "$$program" || exit 1; done
	@for script in bench/*.sh; do [ -f "$$script" ] && bash "$$script" || exit 1; done

# Every fuzz target for FUZZ_SECONDS seconds each.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh build-fuzz

screenshot: build
	@bash scripts/screenshot.sh

# The Debian package of the release build: build/panelview_<version>_<architecture>.deb. The
# umask gives the package's own members the same permissions in every build.
package: build
	@cd build && umask 022 && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz
	rm -rf build-win32

# The release build installed under $(DESTDIR)$(PREFIX). CMake's install manifest (which
# `make package` and every other install of the build overwrite) is kept as the list of what
# this install put there, for `make uninstall`.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"
	@cp build/install_manifest.txt build/make_install_manifest.txt

# Removes what the last `make install` installed (give it the same DESTDIR), and the
# program's own folders.
uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/make_install_manifest.txt -P packaging/uninstall.cmake

help:
	@echo "make build               the release build: both programs and the picture in build/bin/ (the default)"
	@echo "make run                 build, then open the panel window"
	@echo "make test                build everything (release, sanitizers, fuzz, Windows) and run every test"
	@echo "make bench               build, then run every benchmark (under Wine too, after make windows)"
	@echo "make fuzz                run every fuzz target for FUZZ_SECONDS seconds (300)"
	@echo "make screenshot          render the window after a few clicks into build/panel.png"
	@echo "make package             build the Debian package build/panelview_<version>_<architecture>.deb"
	@echo "make windows             cross-compile the 32-bit Windows programs into build-win32/bin/"
	@echo "make windows-package     the zip and the installer build-win32/panelview-<version>-win32.zip, .msi"
	@echo "make check-reproducible  build the last commit twice, in two clones, and compare what they ship"
	@echo "make install             install the release build under PREFIX (/usr/local), inside DESTDIR if set"
	@echo "make uninstall           remove what the last make install installed"
	@echo "make deps                install the Debian packages that building and testing need"
	@echo "make clean               remove every build folder"
	@echo "make all                 the same as make build"
	@echo "make help                this list"
