# Two commands set up everything on a fresh Debian 12 machine:
#   make run    install what building and running need, build, start Quib
#   make test   install what is missing, build, run every test
.PHONY: deps deps-run print-run-packages print-packages build-app locales configure build run test test-under-load test-label test-windows windows windows-release bench bench-windows fuzz asan lint format-check package package-test package-twice clean

# The Debian packages, in two lists with each package in one of them. RUN_PACKAGES is what
# building and running Quib needs (make run, make build-app): the compiler and build tools, Qt's
# development files and platform plugins, Qt's own translations for its standard texts, and the
# interface's IPA Gothic fonts. TEST_PACKAGES is what the tests, benchmarks, fuzzing, packaging
# and lint add; every other target installs both lists.
RUN_PACKAGES := cmake ninja-build g++ make pkg-config \
	qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-translations-l10n \
	libgl-dev libxcb1-dev fonts-ipafont-gothic
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev googletest \
	clang-14 libclang-rt-14-dev clang-tidy clang-format-14 \
	xvfb xauth xdotool xclip imagemagick faketime x11-utils \
	desktop-file-utils dpkg-dev appstream \
	locales dbus dbus-x11 gdb xfwm4 openbox weston \
	at-spi2-core python3-pyatspi orca speech-dispatcher \
	g++-mingw-w64-x86-64-posix wine64
# Japanese fonts other than IPA Gothic, which the GUI tests lay the windows out with; xrdb sets
# the screen density of the end-to-end tests' X server.
TEST_PACKAGES += fonts-noto-cjk fonts-vlgothic x11-xserver-utils
# Building and checking the Debian package; debian/control's Build-Depends are in the lists above
# (dpkg-buildpackage names any that is missing).
TEST_PACKAGES += debhelper lintian appstream-compose man-db
TEST_PACKAGES += bindfs
TEST_PACKAGES += stress-ng
TEST_PACKAGES += fluxbox kwin-x11 kwin-style-breeze kwin-wayland mutter
# The colour schemes users pick for Qt programs outside KDE.
TEST_PACKAGES += qt6ct
# The tiling Wayland compositor, run headless; setpriv starts it as an unprivileged user.
TEST_PACKAGES += sway xwayland util-linux
# Maximising and restoring a window as a window manager's boxes do.
TEST_PACKAGES += wmctrl
# Qt's platform headers: the in-process tests make Qt hand its accessibility events on, as a
# screen reader's bridge does, where the offscreen platform has none.
TEST_PACKAGES += qt6-base-private-dev
# A Japanese input method as Japanese users type with it: fcitx5, Mozc and fcitx5's Qt 6 plugin.
TEST_PACKAGES += fcitx5 fcitx5-mozc fcitx5-frontend-qt6
# The Windows release: the installer (makensis), the zip, the tests' unpacking and PE header check.
TEST_PACKAGES += nsis zip unzip python3-pefile
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

PRESET ?= dev
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs whichever of $(1) is missing; apt is asked only when one is.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing >/dev/null || exit 1; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

print-run-packages:
	@echo $(RUN_PACKAGES)

print-packages:
	@echo $(PACKAGES)

# The locales the GUI tests start the program in (C.UTF-8 comes with the C library). Generated
# once; later runs only look them up.
TEST_LOCALES := en_US ja_JP de_DE nl_NL fr_CA ko_KR zh_CN ar_EG fa_IR he_IL hi_IN th_TH

locales: deps
	@have=$$(locale -a); \
	for l in $(TEST_LOCALES); do \
	  echo "$$have" | grep -qx "$$l.utf8" && continue; \
	  echo "Generating $$l.UTF-8"; \
	  $(SUDO) localedef -i $$l -f UTF-8 $$l.UTF-8 || exit 1; \
	done

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Every test: the Linux build's, then the Windows build's under wine (quib.exe end to end).
test: build locales
	@ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory test-windows

# The same tests with busy loops beside them, LOAD_PER_CORE on every core (two unless set), as on
# a CI machine that other work shares: what the tests wait for comes late. The loops end with the
# tests, whether they pass, fail or are interrupted.
LOAD_PER_CORE ?= 2
test-under-load: build locales
	@stress-ng --cpu $$(($(LOAD_PER_CORE) * $$(nproc))) --timeout 0 --quiet & load=$$!; \
	trap 'kill $$load 2>/dev/null; wait $$load' EXIT; trap 'exit 130' INT TERM HUP; \
	echo "Under load: $$(($(LOAD_PER_CORE) * $$(nproc))) busy loops (stress-ng, pid $$load)"; \
	ctest --preset $(PRESET) -j $(JOBS)

# The Windows program, quib.exe, with the core, the chart, the rules, their tests and
# render-chart cross-built for Windows (mingw-w64) and run under wine in a wine prefix of the build
# tree's own; quib.exe is driven end to end in Xvfb. render-chart's pictures are compared with
# those of the native build, so that one is built first.
test-windows: deps locales
	@cmake --preset dev >/dev/null && cmake --build --preset dev -j $(JOBS) --target render-chart
	@cmake --preset windows >/dev/null && cmake --build --preset windows -j $(JOBS)
	@ctest --preset windows -j $(JOBS)

# quib.exe as a Windows user runs it: optimised, statically linked, stripped; one file.
windows: deps
	@cmake --preset windows-app >/dev/null && cmake --build --preset windows-app -j $(JOBS) --target quib
	@echo "Built $(CURDIR)/build/windows-app/src/win32/quib.exe"

# The Windows release from that quib.exe: build/quib-<version>-setup.exe and
# build/quib-<version>-windows.zip (tools/windows/build-release.sh).
windows-release: deps
	@cmake --preset windows-app >/dev/null && cmake --build --preset windows-app -j $(JOBS) --target quib
	@tools/windows/build-release.sh build/windows-app/src/win32/quib.exe build

# make test-label LABEL=core   (core, chart, gui, e2e)
test-label: build locales
	@ctest --preset $(PRESET) -j $(JOBS) -L '^$(LABEL)$$'

# Quib as a user runs it: an optimised build without the tests (preset app). Checks for a
# display before installing or building, so a headless shell learns it at once. Quib runs in the
# repository's root, where it reads and writes Birth.txt.
run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Quib needs a graphical display, and neither DISPLAY nor WAYLAND_DISPLAY is set."; exit 1; \
	fi
	@$(MAKE) --no-print-directory build-app
	@./build/app/src/quib

build-app: deps-run
	@cmake --preset app >/dev/null && cmake --build --preset app -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS)
	@./build/release/bench/quib_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@for ratio in 2 3; do \
	  QT_SCALE_FACTOR=$$ratio ./build/release/bench/quib_bench --benchmark_filter='^BM_MainWindowRefresh/' \
	    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; \
	done

# quib.exe's start-up to its first painted main window and its peak working set under wine in
# Xvfb, against a minimal Win32 window with Quib's menu bar and a Japanese label built the same way
# (mingw-w64, static, -municode -mwindows -O2 -s); and quib.exe's size. RUNS starts of each (5).
bench-windows: deps locales
	@cmake --preset windows-app >/dev/null && cmake --build --preset windows-app -j $(JOBS) --target quib
	@mkdir -p build/windows-app/bench/windows
	@x86_64-w64-mingw32-g++-posix -municode -mwindows -O2 -static -s bench/windows/minimal.cpp \
	  -o build/windows-app/bench/windows/minimal.exe
	@/usr/bin/python3 bench/windows/startup.py build/windows-app/src/win32/quib.exe \
	  build/windows-app/bench/windows/minimal.exe build/windows-app/bench/wine-prefix $${RUNS:-5}

fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS) --target fuzz_birthfile
	@mkdir -p fuzz/corpus-work
	@./build/fuzz/fuzz/fuzz_birthfile -max_total_time=$${FUZZ_SECONDS:-30} -max_len=256 fuzz/corpus-work fuzz/corpus

# Every test but the end-to-end ones (faketime's preload does not mix with the sanitizer
# runtime) under AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report.
asan: deps locales
	@cmake --preset asan >/dev/null && cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS) -LE '^e2e$$'

clean:
	rm -rf build

# Static analysis of the program's own code and its tests; fails on any warning.
lint: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) >/dev/null
	@files=$$(git ls-files 'src/*.cpp' 'tests/*.cpp'); \
	run-clang-tidy-14 -quiet -p build/$(PRESET) $$files >build/$(PRESET)/lint.log 2>&1; rc=$$?; \
	sed 's/\x1b\[[0-9;]*m//g' build/$(PRESET)/lint.log | grep -E ': (warning|error):' | sort -u; \
	if [ $$rc -ne 0 ]; then echo "lint: clang-tidy reported problems (build/$(PRESET)/lint.log)"; exit 1; fi; \
	echo "lint: clean"

# Every tracked C++ source formatted as .clang-format says; lists the places that differ.
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run --Werror && echo "format: clean"

# The Debian package, built by dpkg-buildpackage from a copy of the checkout's tracked files:
# build/deb/quib_<version>_<arch>.deb with its -dbgsym package, .changes and .buildinfo.
package: deps
	@tools/deb/build.sh build/deb

# The package's checks: lintian, installation into a scratch root, the manual page, the
# AppStream catalogue, the installed program started.
package-test: package
	@bash tests/e2e/program/package.sh build/deb

# The package built a second time, from another copy in another folder, and compared byte for
# byte with the first.
package-twice: package
	@tools/deb/reproducible.sh build/deb build/repro
