#!/usr/bin/env bash
# The README's proving-ground pictures, retaken: the three chase cameras at the start, a jump
# off the ramp (in the air and landing) and a turn, in a 1280x720 window under Xvfb at a
# fixed 1/60 s step so every run frames the same moment. Written to docs/ at 960x540 in 256
# colours.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SCRAPRUN_BUILD:-build}
if [ ! -x "$build/app/scraprun" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target scraprun -j "${SCRAPRUN_JOBS:-4}" >/dev/null
fi
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SCRIPT-TEXT: one run of the proving ground with the Sedan, fresh settings.
shot() {
  local name=$1
  printf '%s\n' "$2" >"$work/$name.txt"
  for try in 1 2 3; do
    # A fresh settings file each try: the default controls, camera and quality.
    rm -f "$work/$name.db"
    if xvfb-run -a -s "-screen 0 1280x720x24" "$build/app/scraprun" --dt 0.0166667 --scene ProvingGround \
      --car Sedan --prefs "$work/$name.db" --script "$work/$name.txt" >/dev/null 2>&1; then
      return 0
    fi
    [ "$try" = 3 ] && { echo "doc_shots: the $name run failed" >&2; exit 1; }
    sleep 2
  done
}
camera="key down C
wait 2 frames
key up C"

shot cameras "wait 1.5
screenshot $work/proving-ground-tps.png
$camera
wait 1.5
screenshot $work/proving-ground-left.png
$camera
wait 1.5
screenshot $work/proving-ground-right.png"
# Gas held from 1 s with the camera on the car's left: off the ramp at about 95 m.
shot jump "wait 1
$camera
key down Up
wait 6.6
screenshot $work/jump-midair.png
wait 0.6
screenshot $work/jump-landing.png"
shot turn "key down Up
wait 4
key down Right
wait 0.7
screenshot $work/chase-turn.png"

written=0
for f in "$work"/*.png; do
  convert "$f" -resize 960x540 -colors 256 "PNG8:docs/$(basename "$f")"
  written=$((written + 1))
done
echo "doc_shots: $written pictures written to docs/"
