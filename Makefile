# The two commands of the quick start, and a few for development.
#   make run    install what is missing, build the program alone, start it
#   make test   install what is missing, build with warnings as errors, run every
#               test, then every test again (the windows' offscreen) in a Debug
#               build, assertions on, under ASan and UBSan
JOBS   ?= $(shell nproc)
BUILD  ?= build
SANBUILD ?= build-san
# The program alone, without tests or benchmarks and with warnings left as
# warnings, in a folder of its own, so that a run never rebuilds the test
# build or drops its warnings-as-errors setting.
RUNBUILD ?= build-run

.PHONY: deps build program run test test-fast test-san bench zexdoc-full clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALIS_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

program: deps
	cmake -S . -B $(RUNBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALIS_WERROR=OFF \
	      -DCORVALIS_TESTS=OFF -DCORVALIS_BENCHMARKS=OFF
	cmake --build $(RUNBUILD) -j $(JOBS) --target corvalis

run: program
	$(RUNBUILD)/corvalis

test-fast: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE full

# The machine and the windows, Debug so that assertions hold, under the
# sanitizers; the window tests run on the offscreen platform.
test-san: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DCORVALIS_WERROR=ON \
	      -DCORVALIS_BENCHMARKS=OFF -DCORVALIS_SANITIZE=ON
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	      ctest --output-on-failure -j $(JOBS) -LE full

test: test-fast test-san

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The full tier, left out of CI: the whole instruction exerciser (tens of
# minutes) and the long run of the daisy chain's random sequences.
zexdoc-full: build
	cd $(BUILD) && ctest --output-on-failure -L full

clean:
	rm -rf $(BUILD) $(SANBUILD) $(RUNBUILD)
