#!/usr/bin/env bash
# Regenerates every generated content file under assets/, in this fixed order (each step reads
# only what the steps before it wrote, or nothing):
#   1. make_cars.py           templates/cars            (the car table the later steps import)
#   2. make_enemies.py        templates/enemies
#   3. make_pickups.py        templates/pickups
#   4. make_pictures.py       sprites/loading
#   5. make_menu_icons.py     sprites/menu
#   6. make_screens.py        scenes Intro, Loader, About
#   7. make_menus.py          scenes Menu, LevelPicker, Settings
#   8. make_garage.py         templates/garage, scene Garage   (reads templates/cars)
#   9. make_proving_ground.py scene ProvingGround
#  10. make_levels.py         templates/props, scenes Level1-4 (reads templates/enemies; asks
#                             the engine's terrain through scraprun-terrain)
# The hand-made files (templates/ui, templates/level) are left alone.
#
# scraprun-terrain is built in build/ unless SCRAPRUN_TERRAIN names one already built.
# tests/content checks that the committed files are what this writes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ -z "${SCRAPRUN_TERRAIN:-}" ]; then
  build=${SCRAPRUN_BUILD:-$root/build}
  [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target scraprun-terrain -j "${SCRAPRUN_JOBS:-4}" >/dev/null
  export SCRAPRUN_TERRAIN=$build/tools/terrain/scraprun-terrain
fi

for step in make_cars make_enemies make_pickups make_pictures make_menu_icons make_screens make_menus \
            make_garage make_proving_ground make_levels; do
  echo "== $step" >&2
  python3 -B "$here/$step.py"
done
