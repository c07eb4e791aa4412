#!/usr/bin/env bash
# Runs the game headless on a fresh save file with a script: run_script.sh <scraprun> <script> [flags...]
set -euo pipefail
game=$1; script=$2; shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --prefs "$dir/progress.db" --script "$script" "$@"
