#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test.
#   tools/test.sh              normal build in build/
#   tools/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   tools/test.sh --tsan       ThreadSanitizer build in build-tsan/: the tests where scenes load
#                              in the background (scene flow, screens, levels, menus, navigation,
#                              assets, the frame); the whole-level drives stay out, as past
#                              their load they run on one thread and take minutes under TSan
# SCRAPRUN_JOBS=N caps the build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DSCRAPRUN_SANITIZE=ON -DSCRAPRUN_BUILD_BENCH=OFF)
elif [ "${1:-}" = "--tsan" ]; then
  build=build-tsan
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRAPRUN_TSAN=ON -DSCRAPRUN_BUILD_BENCH=OFF)
fi

select=()
if [ "$build" = build-tsan ]; then
  select=(-R 'SceneFlow|Level|Menu|Navigation|Music|Detail|Settings|NavScene|AssetLibrary|FrameRunner'
          -E 'LevelDrive|OffRoad|WorldEdge\.FlatOut|LevelFrameAllocation|CareerReplay')
fi

jobs=${SCRAPRUN_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${select[@]}"
