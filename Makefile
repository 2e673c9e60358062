# Front door: every target installs what is missing, builds, then acts.
# `make run` and `make demo` install and build only what the program needs;
# `make test` adds the test packages and builds everything.
BUILD ?= build
JOBS  ?= $(shell nproc)

# The program with its run-time tree; the demo adds the simulated keyboard.
APP_TARGETS  := korvan-config korvan_modules
DEMO_TARGETS := $(APP_TARGETS) korvan-sim korvan-simctl

.PHONY: all deps deps-test configure app build run demo test bench install clean

all: build

deps:
	@bash scripts/install-deps run

deps-test:
	@bash scripts/install-deps test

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
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	bash scripts/bench $(BUILD)

install: app
	bash scripts/install-user $(BUILD)

clean:
	rm -rf $(BUILD)
