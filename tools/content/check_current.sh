#!/usr/bin/env bash
# Fails, naming each file, when the generated content committed under ROOT/assets differs from
# what ROOT/tools/content/regenerate.sh writes. Works on a copy; ROOT is left untouched.
#   check_current.sh [ROOT]     (default: this checkout)
# Needs SCRAPRUN_TERRAIN (the built scraprun-terrain) or a build it can make.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/copy_aside.sh" "${1:-$here/../..}"
export SCRAPRUN_BUILD=${SCRAPRUN_BUILD:-$root/build}
if ! "$work/tools/content/regenerate.sh" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "the generators failed" >&2
  exit 1
fi

stale=0
while IFS= read -r -d '' file; do
  rel=${file#"$work/"}
  if ! cmp -s "$file" "$root/$rel"; then
    echo "out of date: $rel (run tools/content/regenerate.sh)" >&2
    stale=1
  fi
done < <(find "$work/assets" -type f -print0 | sort -z)
[ "$stale" = 0 ] && echo "every generated file is current"
exit "$stale"
