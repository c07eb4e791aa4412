#!/usr/bin/env bash
# Faults the content checks must catch, each on a copy of the checkout:
#   hand_edit_is_caught          a hand edit of a generated level fails the freshness check, by name
#   missing_enemy_template_fails the level generator stops when an enemy template is missing
set -uo pipefail
case=$1
. "$2/tools/content/copy_aside.sh" "$2"

case $case in
  hand_edit_is_caught)
    sed -i 's/"seed":\([0-9]*\)/"seed":1\1/' "$work/assets/scenes/Level2.json"
    grep -q '"seed":1' "$work/assets/scenes/Level2.json" || { echo "the fixture edit did not apply"; exit 1; }
    if "$work/tools/content/check_current.sh" "$work" >"$work/out" 2>&1; then
      cat "$work/out"; echo "FAIL: the hand-edited Level2.json passed the check"; exit 1
    fi
    grep -q 'out of date: assets/scenes/Level2.json' "$work/out" || { cat "$work/out"; echo "FAIL: Level2.json not named"; exit 1; }
    if grep 'out of date' "$work/out" | grep -vq 'Level2.json'; then
      cat "$work/out"; echo "FAIL: files that were not edited are reported"; exit 1
    fi
    ;;
  missing_enemy_template_fails)
    rm "$work/assets/templates/enemies/Robot.json"
    if python3 -B "$work/tools/content/make_levels.py" >"$work/out" 2>&1; then
      cat "$work/out"; echo "FAIL: the levels were written without the robot"; exit 1
    fi
    grep -q 'Robot.json' "$work/out" || { cat "$work/out"; echo "FAIL: the missing template is not named"; exit 1; }
    ;;
  *) echo "unknown case $case"; exit 2 ;;
esac
echo "ok: $case"
