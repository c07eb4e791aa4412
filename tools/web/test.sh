#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web/browser_test.py).
# Arguments go to the test (--shots DIR, --figures FILE, --fps).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh
args=()
# The desktop game, when built, checks that a save exported from the browser opens there.
if [ -x build/app/scraprun ]; then args+=(--desktop build/app/scraprun); fi
python3 tests/web/browser_test.py "${args[@]}" "$@"
