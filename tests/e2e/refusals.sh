#!/usr/bin/env bash
# Flags, scripts and game data that once hung or crashed the game: each run must end by
# itself, with its exit code and a message that names the problem.
#   refusals.sh <scraprun>
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expect <name> <exit code> <message pattern> -- <flags...>
expect() {
  local name=$1 code=$2 pattern=$3
  shift 4
  local out status
  out=$(timeout 60 "$game" --headless --prefs "$dir/progress.db" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $status (wanted $code), output:"
    echo "$out" | head -20
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# A game data folder holding one scene.
assets_with() {
  local folder=$dir/$1 scene=$2 text=$3
  mkdir -p "$folder/scenes" "$folder/templates"
  printf '%s\n' "$text" >"$folder/scenes/$scene.json"
  echo "$folder"
}

mkdir -p "$dir/a-folder"
printf 'wait nan\n' >"$dir/wait_nan.txt"
printf 'wait 1e30 frames\n' >"$dir/wait_huge_frames.txt"
printf 'log one\nwait 2.5 frames\n' >"$dir/wait_fraction.txt"
printf 'wait -inf\n' >"$dir/wait_negative_infinity.txt"
long_name=$(printf 'x%.0s' $(seq 300))
mkdir -p "$dir/no-scenes/templates"

overflow=$(assets_with overflow Overflow '{"objects": [
  {"name": "Box", "components": [
    {"type": "BoxCollider", "size": [1, 1e400, 1]}]}]}')
deep_json="{\"objects\": [$(printf '{"name": "n", "children": [%.0s' $(seq 20000))$(printf ']}%.0s' $(seq 20000))]}"
deep=$(assets_with deep Deep "$deep_json")
far=$(assets_with far Far '{"objects": [
  {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "FarWall", "position": [2147483648, 0, 0], "components": [{"type": "BoxCollider"}]}]}')
huge=$(assets_with huge Huge '{"objects": [
  {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "FarWall", "position": [0, 0, 30000000], "components": [{"type": "BoxCollider"}]}]}')

expect dt_nan 2 '--dt: "nan" is not valid' -- --dt nan --frames 5
expect dt_underflow 2 '--dt: "1e-300" is not valid' -- --dt 1e-300 --frames 5
expect seconds_nan 2 '--seconds: "nan" is not valid' -- --seconds nan
expect scene_too_long 2 '--scene: "x{20}.*" is not valid' -- --scene "$long_name" --frames 5
expect scene_path 2 '--scene: "\.\./Intro" is not valid' -- --scene ../Intro --frames 5
expect script_folder 2 'a-folder: is a folder' -- --script "$dir/a-folder"
expect wait_nan 2 'wait_nan.txt:1: wait needs a number' -- --script "$dir/wait_nan.txt"
expect wait_negative_infinity 2 'wait_negative_infinity.txt:1:' -- --script "$dir/wait_negative_infinity.txt"
expect wait_huge_frames 2 'wait_huge_frames.txt:1: wait 1e30 frames is more' -- --script "$dir/wait_huge_frames.txt"
expect wait_fraction 2 'wait_fraction.txt:2: .*whole' -- --script "$dir/wait_fraction.txt"
expect screenshot_past_frames 2 'past the last frame' -- --frames 10 --screenshot "$dir/s.png" --screenshot-frame 11
expect screenshot_past_seconds 1 'before --screenshot-frame 1000' -- --seconds 0.1 --screenshot "$dir/s.png" --screenshot-frame 1000
expect check_scenes_no_folder 3 'no-scenes/scenes: cannot list' -- --check-scenes --assets "$dir/no-scenes"
expect start_scene_number_overflow 3 'Overflow.json:3:.*object "Box", component BoxCollider, field "size".*1e400' -- --assets "$overflow" --scene Overflow --frames 5
expect start_scene_too_deep 3 'Deep.json:1:.*nested deeper than' -- --assets "$deep" --scene Deep --frames 5
expect nav_far_collider 0 'scene Far: Navigation: NavMeshSurface: .*"FarWall".*runs without navigation' -- --assets "$far" --scene Far --frames 5
expect nav_huge_layout 0 'scene Huge: Navigation: NavMeshSurface: .*"FarWall".*runs without navigation' -- --assets "$huge" --scene Huge --frames 5

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
