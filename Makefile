# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds with sanitizers and runs every test
JOBS ?= $(shell nproc)
SHELL := bash
.SHELLFLAGS := -o pipefail -c
RELEASE := build/release
TESTDIR := build/test

# What `make run` starts: the program and the local web server beside it.
RUN_TARGETS := soltarin soltarin-server

.PHONY: all deps configure release run test bench clean

all: release

deps:
	@scripts/install-deps

# Once; afterwards the build itself notices changes to the CMake files.
configure: deps
	@[ -f $(RELEASE)/build.ninja ] || \
	  cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLTARIN_TESTS=OFF >/dev/null

release: configure
	@cmake --build $(RELEASE) -j $(JOBS)

run: configure
	@cmake --build $(RELEASE) -j $(JOBS) --target $(RUN_TARGETS) -- --quiet | \
	  { grep -v '^ninja: no work to do\.$$' || true; }
	@scripts/run $(RELEASE) $(ARGS)

test: deps
	@cmake -S . -B $(TESTDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLTARIN_SANITIZE=ON -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)
	@cd $(TESTDIR) && ctest --output-on-failure -j $(JOBS)

bench: release
	@scripts/bench $(RELEASE)

clean:
	rm -rf build
