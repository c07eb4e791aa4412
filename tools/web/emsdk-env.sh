# Sourced by the web scripts: puts Debian's Emscripten in reach.
# Debian's emcc runs its JavaScript steps on Node and needs Debian's Node modules, which a Node
# from elsewhere on PATH does not look for.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Debian's package ships its system libraries prebuilt in a frozen cache: EM_CACHE stays unset.
if ! command -v emcc >/dev/null 2>&1; then
  echo "web: emcc not found; run tools/setup.sh web" >&2
  return 1 2>/dev/null || exit 1
fi
