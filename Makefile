# Front door: every target installs what is missing, builds, then acts.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run demo test test-asan test-tsan fuzz bench install clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./korvan-config

demo: build
	bash scripts/demo $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Sanitizer builds of the whole tree in folders of their own, and the whole
# suite run on them (tests/sanitizers/README.md). CPU-heavy: nice -n 19 make ...
SAN := $(CURDIR)/tests/sanitizers
SAN_CMAKE = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

test-asan: deps
	cmake -S . -B build-asan $(SAN_CMAKE) -DKORVAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(SAN)/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200

test-tsan: deps
	cmake -S . -B build-tsan $(SAN_CMAKE) -DKORVAN_TSAN=ON
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=suppressions=$(SAN)/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200

# libFuzzer over every parser, FUZZ_TIME seconds per target (scripts/fuzz).
FUZZ_TIME ?= 600
fuzz: deps
	bash scripts/fuzz build-fuzz $(FUZZ_TIME)

bench: build
	bash scripts/bench $(BUILD)

install: build
	bash scripts/install-user $(BUILD)

clean:
	rm -rf $(BUILD)
