# idealgas — build, run and test.  `make run` and `make test` are all a newcomer needs;
# `make help` lists the targets.  A target's line "target: ... ## text" is its entry there.
BUILD ?= build
ASAN_BUILD ?= build-asan
SOFT_BUILD ?= build-soft
ARM64_BUILD ?= build-arm64
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS  ?= $(shell nproc)
# Compiler warnings are errors (as in CI); `make WERROR=OFF ...` builds past a warning
# that a newer compiler finds.
WERROR ?= ON
# The web tests' JavaScript runs on Debian's node where it is installed.
NODE  ?= $(shell [ -x /usr/bin/node ] && echo /usr/bin/node || echo node)
SUDO  := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Arguments of the program for `make run`, e.g. make run ARGS='--lang en'.
ARGS  ?=

.PHONY: all help deps deps-test deps-arm64 deps-web configure build build-program run test test-long \
        test-soft test-asan arm64 test-arm64 plot bench web site serve test-web bench-web format \
        format-check tidy clean

all: deps deps-test build ## install every package the build and the tests need, build everything

help: ## this list
	@echo "make TARGET, with TARGET one of:"
	@sed -n 's/^\([a-z0-9-]*\):.*## \(.*\)/\1|\2/p' $(firstword $(MAKEFILE_LIST)) | \
	    awk -F'|' '{ printf "  %-12s %s\n", $$1, $$2 }'

# Installs the Debian packages listed in the file $(1) that are not installed yet.
define install_missing
	@missing=$$(for p in $$(grep -v '^#' $(1)); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "installing:" $$missing; \
	    $(SUDO) apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

deps: ## install the packages that building and running the programs need (deps.txt)
	$(call install_missing,deps.txt)

deps-test: ## install the packages only the tests need (deps-test.txt)
	$(call install_missing,deps-test.txt)

# The cross build's packages: the architecture arm64 added to dpkg (once), then those of
# deps-arm64.txt not installed yet.
deps-arm64: ## install the 64-bit ARM cross build's packages (deps-arm64.txt)
	@dpkg --print-foreign-architectures | grep -qx arm64 || \
	    { echo "adding the architecture arm64"; $(SUDO) dpkg --add-architecture arm64; }
	$(call install_missing,deps-arm64.txt)

# The web page's compiler and what the page carries.
deps-web: ## install the web page's packages (deps-web.txt)
	$(call install_missing,deps-web.txt)

# Configured on every build (a fraction of a second), so that the settings here hold
# in a build directory made earlier, too.  The compile commands (compile_commands.json)
# are for `make tidy` and editors.
configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDEALGAS_WERROR=$(WERROR) \
	    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

build: configure ## build everything in build/: the programs, their manual pages, the tests
	cmake --build $(BUILD) -j $(JOBS)

build-program: configure
	cmake --build $(BUILD) -j $(JOBS) --target idealgas

# Without a display the window cannot open: one line says what to do instead.
run: deps build-program ## install what building and running need, build the program, start it
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "make run: no display to open the window on (DISPLAY is not set); without one, run the program under Xvfb: install the package xvfb, then xvfb-run -a -s '-screen 0 1280x960x24' $(BUILD)/tools/idealgas $(ARGS)"; \
	    exit 1; \
	fi
	$(BUILD)/tools/idealgas $(ARGS)

# The long comparisons (label `long`) are left to `make test-long`, the web page's tests
# (label `web`) to `make test-web`.
test: deps deps-test build ## install the rest, build everything, run the tests (not long, web)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE '^(long|web)$$'

# The software extended type against the x87, 10^8 cases per operation (x86-64 only).
test-long: deps deps-test build ## the long comparisons of the software extended type
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L long

# The whole suite with the software extended type on this machine, in its own directory:
# every result must be the same as with the x87's own.  The event search's tests hold the
# pruned search to the full scan's recorded runs here (tests/dynamics/golden/full-scan.txt,
# tests/control/golden/full-scan.txt), which `make test` proves against the live scan.
test-soft: deps deps-test ## the tests with the software extended type, in build-soft/
	cmake -S . -B $(SOFT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DIDEALGAS_SOFT_EXTENDED=ON -DIDEALGAS_WERROR=$(WERROR)
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	cd $(SOFT_BUILD) && ctest --output-on-failure -j $(JOBS) -LE '^(long|web)$$'

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang in
# its own directory; the first error of either ends its test.  Leaks inside SDL and the
# system's libraries are suppressed (tests/lsan.supp), never leaks of our own code.  The
# window draws through SDL's software renderer: the GL drivers are unloaded before the
# leak check, which then cannot tell whose their left-overs are.  As in test-soft, the
# pruned event search is held to the full scan's recorded runs, not to the scan run live.
test-asan: deps deps-test ## the tests under AddressSanitizer and UBSan with clang, in build-asan/
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DIDEALGAS_SANITIZE=ON -DIDEALGAS_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	ctest --output-on-failure --no-tests=error -j $(JOBS) -LE '^(long|web)$$'

# The whole project cross-compiled for 64-bit ARM in its own directory, with Debian's
# cross compiler against the arm64 packages (cmake/aarch64-linux-gnu.cmake); the whole
# suite runs there under qemu-user, which every test's program is started through, with
# the pruned event search held to the full scan's recorded runs (as in test-soft).
arm64: deps deps-arm64 ## cross-compile for 64-bit ARM into build-arm64/
	cmake -S . -B $(ARM64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DIDEALGAS_WERROR=$(WERROR)
	cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: deps-test arm64 ## the tests of the ARM build under qemu-user
	cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS)

# The README's trace picture: oxygen, 300 particles, 300 K, 100000 Pa, start C, a row of
# the measurements every 500 events for 300000 events, drawn by gnuplot.
PLOT_TRACE ?= $(BUILD)/trace-oxygen.csv
plot: deps deps-test configure ## the README's trace picture docs/trace-oxygen.png (gnuplot)
	cmake --build $(BUILD) -j $(JOBS) --target idealgas-script
	$(BUILD)/tools/idealgas-script --seed 1 --trace $(PLOT_TRACE) --every 500 \
	    -e 'n b 300<Enter> 300<Enter> 100000<Enter> C wait 300000 <Esc>'
	gnuplot -c tools/plot-trace.gp $(PLOT_TRACE) docs/trace-oxygen.png \
	    'Oxygen, 300 particles, 300 K, 100 000 Pa, start C'

bench: deps build ## events per second of the run loop (idealgas-bench)
	$(BUILD)/tools/idealgas-bench

# The program as a web page in $(WEB_BUILD)/ (index.html, idealgas.js, idealgas.wasm and
# the page's scripts), built with Debian's emscripten.  Its JavaScript tools find their
# modules only in Debian's node path, whichever node comes first on the PATH.
web: deps deps-web ## the program as a web page in build-web/, with emscripten
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	    -DCMAKE_BUILD_TYPE=Release -DIDEALGAS_WERROR=$(WERROR) \
	    -DIDEALGAS_ICON_DIR=$(abspath $(BUILD))/data/icons
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The files to publish, alone, in $(WEB_BUILD)/site/: the page, the program, the icon
# (painted by the desktop build), the manifest that lets the browser install the page
# and the service worker that starts it offline.  The README says how to publish them.
site: configure web ## the web page's files to publish, alone, in build-web/site/
	cmake --build $(BUILD) -j $(JOBS) --target idealgas-icons
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target site

# Serves the site on this machine only: http://127.0.0.1:$(WEB_PORT)/
serve: site ## serve the site (build-web/site/) on this machine, http://127.0.0.1:8000/
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) -d $(WEB_BUILD)/site

# The page against idealgas-script (tests/web/) in three browser engines in turn: Debian's
# chromium (headless, DevTools protocol), firefox-esr (headless, WebDriver BiDi) and
# WebKitGTK's MiniBrowser (WebKitWebDriver, in a private Xvfb): the canvas and the slot
# files against the desktop's, real keys, a reload, the site's files and its start
# offline, and (in chromium) the key latency of a big run (printed, not asserted).
# `make test-web ENGINE=firefox` runs one engine (chromium, firefox, webkit or all).
ENGINE ?= all
test-web: deps deps-web build site ## the web page's tests in chromium, firefox and WebKit
	$(NODE) tests/web/test-web.mjs --web $(WEB_BUILD) --script $(BUILD)/tools/idealgas-script \
	    --engine $(ENGINE)

# The run loop's events per second in the page (headless chromium) beside the native
# build's, in one run.
bench-web: deps deps-web build web ## the web page's run loop beside the native build's
	$(NODE) tests/web/bench-web.mjs --web $(WEB_BUILD) --bench $(BUILD)/tools/idealgas-bench

# The programs, their manual pages, the desktop entry, the icon and the metadata under
# PREFIX; a DESTDIR given is put before every path, as a packager's staging area.
PREFIX ?= /usr/local
.PHONY: install package
install: build ## install the programs, manual pages, desktop entry, icon, metadata under PREFIX
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package $(BUILD)/idealgas_<version>_<arch>.deb, built by CPack, then checked
# by lintian (whose errors fail the target).  `sudo apt install ./$(BUILD)/idealgas_*.deb`
# installs it.
package: deps deps-test build ## build the Debian package with CPack and check it with lintian
	cmake --build $(BUILD) --target package
	lintian $$(ls -t $(BUILD)/idealgas_*.deb | head -n 1)

# The C++ style (.clang-format) and the static checks (.clang-tidy), with Debian 12's
# clang-format and clang-tidy, version 14 named, so that every machine formats alike.
CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-14
CXX_FILES = $(shell find src tests tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
define need_tool
	@command -v $(1) >/dev/null || { echo "$(1) is not installed: make deps-test installs it"; exit 1; }
endef

format: deps-test ## format every C++ file of src/, tests/ and tools/ in place (clang-format)
	$(call need_tool,$(CLANG_FORMAT))
	@$(CLANG_FORMAT) -i $(CXX_FILES)

format-check: deps-test ## list the C++ files that `make format` would change; fails if any
	$(call need_tool,$(CLANG_FORMAT))
	@unformatted=$$(for f in $(CXX_FILES); do $(CLANG_FORMAT) "$$f" | cmp -s "$$f" - || echo "$$f"; done); \
	if [ -n "$$unformatted" ]; then \
	    echo "not formatted (make format formats them):"; echo "$$unformatted" | sed 's/^/  /'; exit 1; \
	fi; echo "format-check: $(words $(CXX_FILES)) files formatted"

# clang-tidy over every .cpp of src/, tests/ and tools/ in the build's compile commands
# (those of the web page and the fuzz targets are not among them), $(JOBS) at a time;
# any finding fails (.clang-tidy).  The findings of a file are printed together.
tidy: deps deps-test configure ## clang-tidy over the C++ sources and headers; fails on any finding
	$(call need_tool,$(CLANG_TIDY))
	@sed -n 's|^ *"file": "\(.*\)",\{0,1\}$$|\1|p' $(BUILD)/compile_commands.json | \
	    grep -E '^$(CURDIR)/(src|tests|tools)/' | LC_ALL=C sort -u >$(BUILD)/tidy-files.txt
	@echo "clang-tidy: $$(wc -l <$(BUILD)/tidy-files.txt) files, $(JOBS) at a time"
	@xargs -P $(JOBS) -n 1 sh -c \
	    'out=$$($(CLANG_TIDY) -p $(BUILD) --quiet "$$0" 2>&1) || { printf "%s\n" "$$out" | grep -v " generated\.$$"; exit 1; }' \
	    <$(BUILD)/tidy-files.txt || { echo "make tidy: findings above"; exit 1; }

clean: ## remove every build directory
	rm -rf $(BUILD) $(ASAN_BUILD) $(SOFT_BUILD) $(ARM64_BUILD) $(WEB_BUILD)
