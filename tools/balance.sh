#!/usr/bin/env bash
# The difficulty curve, replayed by the autopilot: a whole career at the "new player" skill
# (Level 1 with the Hatchback as it comes, then each level with the car the last one opened
# and the upgrades its pickups paid for), then every level at every skill with and without
# the career's upgrades. Writes docs/balance.md and docs/balance.svg.
#   tools/balance.sh   (SCRAPRUN_RUNS=N runs per line, default 3; SCRAPRUN_JOBS=N; SCRAPRUN_AUTOPILOT=an
#                       autopilot already built, to skip the build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SCRAPRUN_BUILD:-build}
jobs=${SCRAPRUN_JOBS:-4}
runs=${SCRAPRUN_RUNS:-3}
pilot=${SCRAPRUN_AUTOPILOT:-}
if [ -z "$pilot" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target scraprun-autopilot -j "$jobs" >/dev/null
  pilot=$build/tools/autopilot/scraprun-autopilot
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "career (new player)..." >&2
"$pilot" --career --skill new --seed 1 >"$work/career.jsonl" || true

# One line per level, skill and upgrade set; the upgrades are those the career drove with.
python3 tools/autopilot/balance_report.py plan "$work/career.jsonl" "$runs" >"$work/plan"
echo "$(wc -l <"$work/plan") runs..." >&2
xargs -P "$jobs" -L 1 "$pilot" <"$work/plan" >"$work/runs.jsonl"
python3 tools/autopilot/balance_report.py report "$work/career.jsonl" "$work/runs.jsonl" docs/balance.md docs/balance.svg
echo "wrote docs/balance.md and docs/balance.svg" >&2
