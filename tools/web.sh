#!/usr/bin/env bash
# Sets up, builds and serves the browser version; prints the addresses to open, on this machine
# and on a phone on the same network. Arguments go to the server (--port N, --https).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web/build.sh
exec python3 tools/web/serve.py "$@"
