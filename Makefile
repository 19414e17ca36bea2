# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds with sanitizers and runs every test
# make tsan  the same with ThreadSanitizer (build/tsan)
# make fuzz  builds the fuzz targets with clang's libFuzzer and runs each FUZZ_SECONDS
# make package  builds the release and its Debian package (build/release/soltarin_*.deb)
JOBS ?= $(shell nproc)
SHELL := bash
.SHELLFLAGS := -o pipefail -c
RELEASE := build/release
TESTDIR := build/test
FUZZDIR := build/fuzz
TSANDIR := build/tsan
FUZZ_SECONDS ?= 60

# What `make run` starts: the program and the local web server beside it.
RUN_TARGETS := soltarin soltarin-server

.PHONY: all deps fuzz-deps configure release run test tsan bench fuzz package clean

all: release

deps:
	@scripts/install-deps

fuzz-deps:
	@scripts/install-deps fuzz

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

# The suppressions hold for every program the build and the tests run (the art generator too).
tsan: export TSAN_OPTIONS := suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1
tsan: deps
	@cmake -S . -B $(TSANDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLTARIN_TSAN=ON -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(TSANDIR) -j $(JOBS)
	@cd $(TSANDIR) && ctest --output-on-failure -j $(JOBS)

fuzz: fuzz-deps
	@cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLTARIN_FUZZ=ON -DSOLTARIN_WERROR=OFF \
	  -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets
	@scripts/fuzz $(FUZZDIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

package: release
	@cd $(RELEASE) && cpack -G DEB

bench: release
	@scripts/bench $(RELEASE)

clean:
	rm -rf build
