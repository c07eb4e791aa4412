#!/usr/bin/env bash
# The intro's scene lines, exactly: Intro, then Loader at 6.25 s, then Menu, and nothing else.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$("$game" --headless --seconds 8 --prefs "$dir/progress.db" 2>&1)
lines=$(printf '%s\n' "$out" | grep '^scene ' || true)
first=$(printf '%s\n' "$lines" | sed -n 1p)
second=$(printf '%s\n' "$lines" | sed -n 2p)
third=$(printf '%s\n' "$lines" | sed -n 3p)
count=$(printf '%s\n' "$lines" | wc -l)
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$first" = "scene Intro t=0.000" ] || fail "first line"
[ "$second" = "scene Loader t=6.250" ] || fail "second line"
case "$third" in "scene Menu t=6."*) ;; *) fail "third line" ;; esac
[ "$count" -eq 3 ] || fail "expected three scene lines, got $count"
echo ok
