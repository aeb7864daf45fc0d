# Entry points. Each one installs what is missing first (scripts/install-deps), then builds.
#   make play   build and run the game in a window
#   make test   build and run every test
#   make bench  build in Release and run the benchmarks
#   make shots  build and take the in-level screens' pictures (scripts/hud-shots) into $(SHOTS_DIR)
BUILD_DIR ?= build
SAN_DIR   ?= build-sanitize
BENCH_DIR ?= build-release
# Outside the repository; SHOTS_LEVELS: level numbers, or all.
SHOTS_DIR ?= /tmp/rail-express-shots
SHOTS_LEVELS ?= 1 2 3
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# CI builds treat warnings as errors; the value is always passed, so leaving CI turns it off again.
WERROR := $(if $(filter true,$(CI)),ON,OFF)
# CI builds keep line tables only as debug information: stack traces still name files and lines, and
# the builds take a third less time.
LINES  := $(if $(filter true,$(CI)),ON,OFF)

CONFIGURE_BUILD = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRX_WERROR=$(WERROR) -DRX_LINE_TABLES=$(LINES) $(CMAKE_FLAGS)
# The sanitizer build has the game program too: the scenario scripts and the autoplay test play it.
CONFIGURE_SAN   = -DCMAKE_BUILD_TYPE=Debug -DRX_SANITIZE=ON -DRX_TESTS_ONLY=ON -DRX_WERROR=$(WERROR) -DRX_LINE_TABLES=$(LINES) $(CMAKE_FLAGS)
# The benchmarks compile file by file, as they always have: a unity build changes what the compiler
# inlines, and a figure must stay comparable with the ones measured before.
CONFIGURE_BENCH = -DCMAKE_BUILD_TYPE=Release -DRX_UNITY=OFF -DRX_WERROR=$(WERROR) $(CMAKE_FLAGS)

.PHONY: all deps build play test test-sanitize bench shots clean FORCE

all: build

deps:
	@scripts/install-deps

# Each build folder keeps the settings it was configured with in `configured-with`. The file is
# rewritten only when they differ, and a changed file configures the folder afresh (a flag left out
# must not survive in CMake's cache), so changing CMAKE_FLAGS or CI reconfigures on the next run.
%/configured-with: FORCE
	@mkdir -p $(@D)
	@echo '$(SETTINGS)' | cmp -s - $@ || echo '$(SETTINGS)' > $@

$(BUILD_DIR)/configured-with $(BUILD_DIR)/build.ninja: SETTINGS = $(CONFIGURE_BUILD)
$(SAN_DIR)/configured-with $(SAN_DIR)/build.ninja: SETTINGS = $(CONFIGURE_SAN)
$(BENCH_DIR)/configured-with $(BENCH_DIR)/build.ninja: SETTINGS = $(CONFIGURE_BENCH)

%/build.ninja: %/configured-with
	cmake --fresh -S . -B $(@D) -G Ninja $(SETTINGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/app/railexpress $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer (CI runs this too), the
# scenario scripts, the autoplay test and the program's tests included. The window tests (label
# "window") are left to the ordinary run: their drawing goes through the uninstrumented GL driver, and
# under the sanitizers they would add about a minute of CPU to CI's budget.
test-sanitize: deps $(SAN_DIR)/build.ninja
	cmake --build $(SAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS) -LE window

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	scripts/run-benchmarks $(BENCH_DIR)

shots: build
	JOBS=$(JOBS) scripts/hud-shots $(SHOTS_DIR) $(SHOTS_LEVELS)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(BENCH_DIR)
