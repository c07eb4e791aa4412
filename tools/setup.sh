#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
# `tools/setup.sh web` installs what the browser build and its test need instead.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libopenal-dev
  libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
)
if [ "${1:-}" = web ]; then
  # Emscripten and the browser; dpkg-dev unpacks the libraries' Debian sources, tcl makes
  # SQLite's single-file source; the header-only libraries come from the desktop list.
  PACKAGES=(
    emscripten chromium build-essential dpkg-dev tcl openssl
    cmake ninja-build python3 libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
