# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds with sanitizers and runs every test
# make fuzz  builds the fuzz targets with clang's libFuzzer and runs each FUZZ_SECONDS
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTDIR := build/test
FUZZDIR := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps fuzz-deps release run test bench fuzz clean

all: release

deps:
	@scripts/install-deps

fuzz-deps:
	@scripts/install-deps fuzz

release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLTARIN_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

run: release
	@scripts/run $(RELEASE) $(ARGS)

test: deps
	@cmake -S . -B $(TESTDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLTARIN_SANITIZE=ON -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)
	@cd $(TESTDIR) && ctest --output-on-failure -j $(JOBS)

fuzz: fuzz-deps
	@cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLTARIN_FUZZ=ON -DSOLTARIN_WERROR=OFF \
	  -DSOLTARIN_BENCH=OFF >/dev/null
	@cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets
	@scripts/fuzz $(FUZZDIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: release
	@scripts/bench $(RELEASE)

clean:
	rm -rf build
