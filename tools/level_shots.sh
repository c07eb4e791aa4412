#!/usr/bin/env bash
# Pictures of every level at quality 0 and 2, at the start and mid-run (the autopilot drives,
# a new player, in a 640x360 window under Xvfb), into docs/, and the road-to-ground contrast
# of each into docs/level-contrast.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SCRAPRUN_BUILD:-build}
pilot=${SCRAPRUN_AUTOPILOT:-}
if [ -z "$pilot" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target scraprun-autopilot -j "${SCRAPRUN_JOBS:-4}" >/dev/null
  pilot=$build/tools/autopilot/scraprun-autopilot
fi
export SDL_AUDIODRIVER=dummy
# Each level's car with the upgrades the new player's career has bought by then
# (docs/balance.md), so the run lives past half the road for the mid-run picture.
cars=(Hatchback Sedan Pickup Bugee)
upgrades=("" "--upgrade Fuel=1" "--upgrade Fuel=1 --upgrade Durability=1" "--upgrade Fuel=1 --upgrade Durability=1")
# SCRAPRUN_LEVELS / SCRAPRUN_QUALITIES retake only some (default all four levels, qualities 0 2).
for quality in ${SCRAPRUN_QUALITIES:-0 2}; do
  for level in ${SCRAPRUN_LEVELS:-1 2 3 4}; do
    # One at a time: parallel xvfb-run -a can pick the same display and lose runs. Another
    # program's X server can still take the display between the pick and the start, so a
    # run that cannot open its window is tried again.
    for try in 1 2 3; do
      # shellcheck disable=SC2086
      if xvfb-run -a -s "-screen 0 1280x720x24" "$pilot" --level "$level" --car "${cars[level - 1]}" --skill new \
        ${upgrades[level - 1]} --shots docs --quality "$quality" >/dev/null; then
        break
      fi
      [ "$try" = 3 ] && exit 1
      sleep 2
    done
    # Smaller files for the repository: a 256-colour palette is plenty for these.
    if command -v convert >/dev/null; then
      for f in docs/level"$level"-q"$quality"-*.png; do convert "$f" -colors 256 "PNG8:$f"; done
    fi
  done
done
{
  echo "# Road against ground in the level pictures"
  echo
  echo "Made by \`tools/level_shots.sh\`: the road just ahead of the car against the ground either side at about"
  echo "the same depth, clear of the touch controls, on a straight (\`tools/autopilot/road_contrast.py\`), in the"
  echo "pictures as committed (256 colours)."
  echo
  python3 tools/autopilot/road_contrast.py docs/level[1-4]-q[02]-*.png
} >docs/level-contrast.md
echo "wrote docs/level*-q*.png and docs/level-contrast.md" >&2
