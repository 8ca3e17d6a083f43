# The user's entry point. Every target installs what it needs that is missing first
# (scripts/deps.sh, scripts/windows_deps.sh): `make help` says what each needs.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 300
CMAKE_FLAGS ?=
# The developer's builds have the tests and benchmarks. `make test` configures them exactly as
# `make build` and `make windows` do; its runs fail on any warning that the compiler gave
# (scripts/check_warnings.sh), a build of one's own only shows them.
DEVELOPER_FLAGS = -DBUILD_TESTING=ON -DPANEL_BENCHMARKS=ON
MAKEFLAGS += --no-print-directory
# Where `make install` puts the programs and their files: PREFIX, inside DESTDIR when that is
# set (a staging folder, as packagers use).
PREFIX ?= /usr/local
DESTDIR ?=

# How each build folder is configured: `make run`'s build of the two programs and the picture
# alone (no test, no benchmark, so it needs neither GoogleTest nor Google Benchmark), the
# release build of what `make install` and `make package` ship (no test and no benchmark
# either), the release build with the tests, the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (no Qt), the fuzz targets (clang), and the
# 32-bit Windows build (MinGW-w64).
CONFIGURE_build-run = cmake -S . -B build-run $(RUN_GENERATOR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF $(CMAKE_FLAGS)
CONFIGURE_build-package = cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPANEL_BENCHMARKS=OFF $(CMAKE_FLAGS)
CONFIGURE_build = cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(DEVELOPER_FLAGS) $(CMAKE_FLAGS)
CONFIGURE_build-asan = cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPANEL_SANITIZE=ON -DPANEL_WITH_QT=OFF $(DEVELOPER_FLAGS)
CONFIGURE_build-fuzz = CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEL_FUZZ=ON $(DEVELOPER_FLAGS)
CONFIGURE_build-win32 = cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release $(DEVELOPER_FLAGS)
# A Debug build with the tests, whose programs gdb debugs in build-debug/bin/ (make debug).
CONFIGURE_build-debug = cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug $(DEVELOPER_FLAGS) $(CMAKE_FLAGS)
TEST_FOLDERS = build build-asan build-fuzz build-win32
# make run's folder is built with Ninja where it is installed: it compiles a library's files
# while the libraries it needs are still being built, which halves the build's wall time. A
# folder once configured keeps the generator it was made with.
RUN_GENERATOR = $(if $(wildcard build-run/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

.PHONY: all deps build debug test run bench fuzz screenshot package clean windows windows-package check-reproducible install uninstall help

all: build

# Everything that `make test` needs, the Windows half too.
deps:
	@bash scripts/deps.sh test

# Release build; the programs and the panel picture land in build/bin/.
build:
	@bash scripts/deps.sh build
	@$(CONFIGURE_build) >/dev/null
	@cmake --build build -j $(JOBS)

# Debug build, with the tests, in build-debug/, and gdb: `cd build-debug/bin && gdb ./panelview`.
debug:
	@bash scripts/deps.sh debug
	@$(CONFIGURE_build-debug) >/dev/null
	@cmake --build build-debug -j $(JOBS)

# Every test of every build folder. The four folders are built side by side, sharing JOBS
# jobs, then tested side by side (the fuzz targets for 20 s each, the Windows programs under
# Wine), beside the check that two clones of the last commit ship the same bytes; each
# folder's test report, and the check's, comes in one piece when it has ended. A folder whose
# build made the compiler warn fails before its tests run.
test:
	@bash scripts/deps.sh test
	@$(MAKE) -j $(JOBS) $(addprefix compile-,$(TEST_FOLDERS))
	@$(MAKE) -j 5 --output-sync=target $(addprefix check-,$(TEST_FOLDERS)) check-reproducible

compile-%:
	@$(CONFIGURE_$*) >/dev/null
	+@cmake --build $*
	@bash scripts/check_warnings.sh $*

# CTest prints only the names of the tests that were skipped; the step after it names each
# with the line it printed to say why (scripts/report_skipped.sh), whether the tests passed or not.
check-%:
	@echo "ctest --test-dir $* --output-on-failure -j $(JOBS)"
	@rm -f $*/Testing/Temporary/LastTestJUnit.xml; status=0; ctest --test-dir $* --output-on-failure -j $(JOBS) --output-junit Testing/Temporary/LastTestJUnit.xml || status=$$?; \
	  bash scripts/report_skipped.sh $*; exit $$status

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

# Only what building and running the programs needs, then the two programs and the picture
# in build-run/bin/ (a folder of its own, which no other target configures), then the window.
run:
	@bash scripts/deps.sh run
	@$(CONFIGURE_build-run) >/dev/null
	@cmake --build build-run -j $(JOBS) --target panelview switchdump
	@bash scripts/run.sh build-run/bin

# Google Benchmark programs (build/bench/bench_*), then the measuring scripts (bench/*.sh); the
# Windows program's start under Wine is timed too once `make windows` has built it.
bench: build
	@for program in build/bench/bench_*; do [ -x "$$program" ] && "$$program" || exit 1; done
	@for script in bench/*.sh; do [ -f "$$script" ] && bash "$$script" || exit 1; done

# Every fuzz target for FUZZ_SECONDS seconds each.
fuzz:
	@bash scripts/deps.sh build
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANEL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh build-fuzz

screenshot: build
	@bash scripts/screenshot.sh

# What is shipped (the programs, the picture, the icons, the manual pages and the rest that
# `make install` installs), built in build-package/ after what building it needs, and for
# `make package` what the Debian package needs too. Its tests are `make test`'s, in build/.
shipped:
	@bash scripts/deps.sh $(if $(filter package,$(MAKECMDGOALS)),package,install)
	@$(CONFIGURE_build-package) >/dev/null
	@cmake --build build-package -j $(JOBS)

# The Debian package of what is shipped: build-package/panelview_<version>_<architecture>.deb.
# The umask gives the package's own members the same permissions in every build.
package: shipped
	@cd build-package && umask 022 && cpack -G DEB

clean:
	rm -rf build build-run build-package build-debug build-asan build-fuzz
	rm -rf build-win32

# What is shipped installed under $(DESTDIR)$(PREFIX), with a record of what it wrote
# (build-package/make_install_record.txt) for `make uninstall`. PREFIX and DESTDIR reach the
# scripts through the environment, never through the recipe's shell, so nothing in a path is
# run.
install uninstall: export PANEL_INSTALL_PREFIX = $(PREFIX)
install uninstall: export PANEL_INSTALL_DESTDIR = $(DESTDIR)
install: shipped
	@bash packaging/make_install.sh build-package

# Removes what `make install` wrote, where it wrote it (inside the DESTDIR it used), while it is
# as the install wrote it, and the folders it made where they are left empty. A PREFIX or
# DESTDIR given here must be the last install's.
uninstall: export PANEL_INSTALL_GIVEN = $(if $(filter-out default file,$(origin PREFIX)),PREFIX) $(if $(filter-out default file,$(origin DESTDIR)),DESTDIR)
uninstall:
	@bash packaging/make_uninstall.sh build-package

help:
	@echo "make build               the release build with the tests and benchmarks, in build/ (the default)"
	@echo "make run                 build the two programs alone (in build-run/), then open the panel window"
	@echo "make debug               the Debug build with the tests, in build-debug/, for gdb"
	@echo "make test                build everything (release, sanitizers, fuzz, Windows) and run every test"
	@echo "make bench               build, then run every benchmark (under Wine too, after make windows)"
	@echo "make fuzz                run every fuzz target for FUZZ_SECONDS seconds (300)"
	@echo "make screenshot          render the window after a few clicks into build/panel.png"
	@echo "make install             install what is shipped (built in build-package/) under PREFIX"
	@echo "                         (/usr/local), inside DESTDIR if set"
	@echo "make uninstall           remove what make install wrote, where it is still as it wrote it"
	@echo "make package             the Debian package build-package/panelview_<version>_<architecture>.deb"
	@echo "make windows             cross-compile the 32-bit Windows programs into build-win32/bin/"
	@echo "make windows-package     the zip and the installer build-win32/panelview-<version>-win32.zip, .msi"
	@echo "make check-reproducible  build the last commit twice, in two clones, and compare what they ship"
	@echo "make deps                install every Debian package that make test needs"
	@echo "make clean               remove every build folder"
	@echo "make all                 the same as make build"
	@echo "make help                this list"
	@echo ""
	@echo "What each target needs, and installs first where it is missing (as root or through sudo;"
	@echo "otherwise it prints the commands to run as root):"
	@echo "  run, install           a C++ compiler, CMake, Qt 6 Widgets, the X protocol's headers, zlib"
	@echo "                         (run: and Ninja)"
	@echo "  package                those, and dpkg-dev and file"
	@echo "  build, bench, fuzz,    those, and the tools of the tests and benchmarks: GoogleTest, Google"
	@echo "  screenshot             Benchmark, clang, Xvfb, weston, lintian, ImageMagick and more"
	@echo "  debug                  build's, and gdb"
	@echo "  windows,               the MinGW-w64 cross compiler, GoogleTest's sources, wixl, msitools, zip,"
	@echo "  windows-package        and for the Windows tests Wine with its 32-bit half"
	@echo "  test, deps             build's and windows' together"
	@echo "  check-reproducible     package's and windows-package's, in its clones"
