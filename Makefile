# Front door: every target installs what is missing, builds, then acts.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run demo test bench install clean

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

bench: build
	bash scripts/bench $(BUILD)

install: build
	bash scripts/install-user $(BUILD)

clean:
	rm -rf $(BUILD)
