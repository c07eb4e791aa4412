#!/usr/bin/env bash
# Builds the C/C++ libraries the browser build links (SDL2, Bullet, Recast/Detour, SQLite) from
# Debian's source packages with Emscripten, into build-web/deps/. Emscripten's own ports are
# fetched from the internet at build time, which a build machine cannot rely on; Debian's
# sources come from the same archive as every other package, signed and checksummed by apt.
#
# Sources are fetched with a private apt configuration (a deb-src list of our own under
# build-web/deps/apt), so the machine's sources are never changed. Each library is built once;
# delete its stamp file in build-web/deps/ to build it again.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
DEPS=${SCRAPRUN_WEB_DEPS:-$ROOT/build-web/deps}
PREFIX=$DEPS/prefix
JOBS=${SCRAPRUN_JOBS:-$(nproc)}
mkdir -p "$DEPS/src" "$PREFIX"
source tools/web/emsdk-env.sh

log() { echo "web-deps: $*" >&2; }

# --- sources --------------------------------------------------------------------------------
APT=$DEPS/apt
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
apt_private() {
  apt-get -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" \
    -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root -q "$@"
}
setup_apt() {
  [ -f "$APT/lists/.updated" ] && return
  mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial"
  # Bookworm for everything; trixie only for recastnavigation, whose bookworm tarball is gone
  # from the pool. apt still checks the tarball against the signed Sources index.
  cat > "$APT/sources.list" <<LIST
deb-src [signed-by=$KEYRING] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$KEYRING] http://deb.debian.org/debian trixie main
LIST
  log "fetching the source indexes"
  apt_private update >&2
  touch "$APT/lists/.updated"
}
# fetch <source package>[/<release>] <folder glob>: unpacks into $DEPS/src once.
fetch() {
  local pkg=$1 glob=$2
  if compgen -G "$DEPS/src/$glob" >/dev/null; then return; fi
  setup_apt
  log "fetching $pkg"
  (cd "$DEPS/src" && apt_private source "$pkg" >&2)
  compgen -G "$DEPS/src/$glob" >/dev/null || { log "no $glob after fetching $pkg"; exit 1; }
}
src_dir() { compgen -G "$DEPS/src/$1" | grep -v '\.\(dsc\|tar\..*\)$' | head -1; }

# --- builds ---------------------------------------------------------------------------------
cmake_dep() {  # cmake_dep <name> <source dir> <cmake args...>
  local name=$1 dir=$2; shift 2
  [ -f "$DEPS/$name.stamp" ] && return
  log "building $name"
  local start=$SECONDS
  emcmake cmake -S "$dir" -B "$DEPS/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$DEPS/$name.log" 2>&1 \
    || { tail -40 "$DEPS/$name.log" >&2; exit 1; }
  cmake --build "$DEPS/build-$name" -j"$JOBS" >>"$DEPS/$name.log" 2>&1 \
    && cmake --install "$DEPS/build-$name" >>"$DEPS/$name.log" 2>&1 \
    || { tail -40 "$DEPS/$name.log" >&2; exit 1; }
  touch "$DEPS/$name.stamp"
  log "built $name in $((SECONDS - start)) s"
}

fetch libsdl2/bookworm 'libsdl2-2*'
cmake_dep sdl2 "$(src_dir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

fetch bullet/bookworm 'bullet-3*'
cmake_dep bullet "$(src_dir 'bullet-3*')" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF -DBUILD_BULLET3=OFF

fetch recastnavigation/trixie 'recastnavigation-1*'
cmake_dep recast "$(src_dir 'recastnavigation-1*')" -DBUILD_SHARED_LIBS=OFF \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite is one C file: its amalgamation is built straight into the game (cmake/WebDependencies).
fetch sqlite3/bookworm 'sqlite3-3*'
if [ ! -f "$DEPS/sqlite.stamp" ]; then
  dir=$(src_dir 'sqlite3-3*')
  log "preparing the SQLite amalgamation"
  # Debian's sqlite3 source carries the amalgamation-ready tree; build sqlite3.c with its own
  # configure + make target, using the native compiler (it is a code generator, not the game).
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && ./configure --disable-tcl >"$DEPS/sqlite.log" 2>&1 && make -j"$JOBS" sqlite3.c >>"$DEPS/sqlite.log" 2>&1) \
      || { tail -40 "$DEPS/sqlite.log" >&2; exit 1; }
  fi
  mkdir -p "$PREFIX/sqlite"
  cp "$dir/sqlite3.c" "$dir/sqlite3.h" "$PREFIX/sqlite/"
  touch "$DEPS/sqlite.stamp"
fi
# Header-only libraries straight from Debian's packages, through links so the build sees only them.
mkdir -p "$PREFIX/host-include"
for h in glm nlohmann stb; do
  [ -d "/usr/include/$h" ] || { log "missing /usr/include/$h; run tools/setup.sh web"; exit 1; }
  ln -sfn "/usr/include/$h" "$PREFIX/host-include/$h"
done
log "libraries ready in $PREFIX"
