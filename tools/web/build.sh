#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (the page, game.js/.wasm/.data, the service
# worker, manifest and icons): the libraries first (cached), then the game with Emscripten.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup.sh web
JOBS=${SCRAPRUN_JOBS:-$(nproc)}
tools/web/build-deps.sh
source tools/web/emsdk-env.sh

BUILD=build-web/game
SITE=build-web/site
if [ ! -f "$BUILD/build.ninja" ]; then
  emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$BUILD" -j"$JOBS" --target scraprun >&2

rm -rf "$SITE.new"
mkdir -p "$SITE.new"
cp web/index.html web/page.css web/shell.js web/manifest.webmanifest "$SITE.new/"
cp "$BUILD"/app/game.js "$BUILD"/app/game.wasm "$BUILD"/app/game.data "$SITE.new/"
python3 tools/web/make_icon.py "$SITE.new"
# The service worker's cache is named after the build's contents, so a new build replaces it.
files=$(cd "$SITE.new" && ls | sort)
stamp=$(cd "$SITE.new" && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",'; for f in $files; do printf '"%s",' "$f"; done)
sed -e "s/@BUILD@/$stamp/" -e "s|@FILES@|${list%,}|" web/sw.js > "$SITE.new/sw.js"
rm -rf "$SITE"
mv "$SITE.new" "$SITE"
echo "web: built $SITE ($(du -sh "$SITE" | cut -f1))" >&2
