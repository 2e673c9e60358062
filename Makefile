# Front door: every target installs what is missing, builds, then acts.
# `make run` and `make demo` install and build only what the program needs;
# `make test` adds the test packages and builds everything; with
# KORVAN_TEST_PACKAGE=1 it also builds, installs and purges the Debian
# package (label `package`, as .ci/run does). `make deb` builds that package.
BUILD ?= build
JOBS  ?= $(shell nproc)

# The program with its run-time tree; the demo adds the simulated keyboard.
APP_TARGETS  := korvan-config korvan_modules
DEMO_TARGETS := $(APP_TARGETS) korvan-sim korvan-simctl

.PHONY: all deps deps-test configure app build run demo test test-asan test-tsan fuzz bench install deb clean

all: build

deps:
	@bash scripts/install-deps run

# The package test needs Debian's packaging tools as well.
PACKAGE_TEST := $(filter 1,$(KORVAN_TEST_PACKAGE))

deps-test:
	@bash scripts/install-deps test $(if $(PACKAGE_TEST),package)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

app: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(APP_TARGETS)

build: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)

run: app
	cd $(BUILD) && ./korvan-config

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	bash scripts/demo $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300 $(if $(PACKAGE_TEST),,-LE package)

# Sanitizer builds of the whole tree in folders of their own, and the whole
# suite run on them (tests/sanitizers/README.md). CPU-heavy: nice -n 19 make ...
SAN := $(CURDIR)/tests/sanitizers
SAN_CMAKE = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

test-asan: deps-test
	cmake -S . -B build-asan $(SAN_CMAKE) -DKORVAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(SAN)/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200 -LE package

test-tsan: deps-test
	cmake -S . -B build-tsan $(SAN_CMAKE) -DKORVAN_TSAN=ON
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=suppressions=$(SAN)/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200 -LE package

# libFuzzer over every parser, FUZZ_TIME seconds (or FUZZ_RUNS executions)
# per target (scripts/fuzz).
FUZZ_TIME ?= 600
fuzz:
	@bash scripts/install-deps fuzz
	FUZZ_RUNS=$(FUZZ_RUNS) bash scripts/fuzz build-fuzz $(FUZZ_TIME)

bench: build
	bash scripts/bench $(BUILD)

install: app
	bash scripts/install-user $(BUILD)

# korvan-config_<version>_<arch>.deb in $(DEB) (scripts/make-deb).
DEB ?= build-deb
deb:
	bash scripts/make-deb $(DEB)

clean:
	rm -rf $(BUILD) $(DEB)
