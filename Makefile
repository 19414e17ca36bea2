# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds with sanitizers and runs every test
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTDIR := build/test

.PHONY: all deps release run test bench clean

all: release

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLTARIN_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

run: release
	@scripts/run $(RELEASE) $(ARGS)

test: deps
	@cmake -S . -B $(TESTDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLTARIN_SANITIZE=ON -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)
	@cd $(TESTDIR) && ctest --output-on-failure -j $(JOBS)

bench: release
	@scripts/bench $(RELEASE)

clean:
	rm -rf build
