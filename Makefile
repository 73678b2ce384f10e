# idealgas — build, run and test.  `make run` and `make test` are all a newcomer needs.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS  ?= $(shell nproc)
# Compiler warnings are errors (as in CI); `make WERROR=OFF ...` builds past a warning
# that a newer compiler finds.
WERROR ?= ON
SUDO  := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test test-long test-asan bench clean

# Install the Debian packages listed in deps.txt that are not installed yet.
deps:
	@missing=$$(for p in $$(grep -v '^#' deps.txt); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "installing:" $$missing; \
	    $(SUDO) apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

# Configured on every build (a fraction of a second), so that the settings here hold
# in a build directory made earlier, too.
build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDEALGAS_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	$(BUILD)/tools/idealgas

# The long tests (label long) apart: `make test-long`.
test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long

test-long: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L long

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang in
# its own directory; the first error of either ends its test.  Leaks inside SDL and the
# system's libraries are suppressed (tests/lsan.supp), never leaks of our own code.  The
# window draws through SDL's software renderer: the GL drivers are unloaded before the
# leak check, which then cannot tell whose their left-overs are.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DIDEALGAS_SANITIZE=ON -DIDEALGAS_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	ctest --output-on-failure -j $(JOBS)

bench: deps build
	$(BUILD)/tools/idealgas-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
