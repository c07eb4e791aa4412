#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Extra arguments go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target scraprun
exec build/app/scraprun "$@"
