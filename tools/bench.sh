#!/usr/bin/env bash
# Builds the benchmarks and prints the game's performance figures as min / median of a few
# runs: frame rate, 99th-percentile frame time and resident memory per level and quality
# preset in a 1280x720 window (its own Xvfb, so Mesa's software renderer), start to the
# first drawn intro frame, and per level the headless load time and multiple of real time.
#   tools/bench.sh [--levels "Level1 Level4"] [--presets "0 2 4"] [--runs N] [--frames N]
#                  [--passes] [--only frames|startup|headless] [--bin FILE] [--cold]
# --passes adds tables of milliseconds per render pass (measured in separate runs, since
# timing each pass stalls the pipeline) and of the draws, triangles and binds per pass.
# --bin runs a bench_level built elsewhere (an older build to compare with) instead of
# building one. --cold gives each headless run an empty cache folder of its own, so its load
# synthesises the sounds, cuts the navigation mesh and bakes the fonts as a first run does.
# SCRAPRUN_JOBS caps the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

levels="Level1 Level2 Level3 Level4"
presets="0 1 2 3 4"
runs=3
frames=300
passes=0
cold=0
only=""
bench=""
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --presets) presets="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --passes) passes=1; shift ;;
    --only) only="$2"; shift 2 ;;
    --bin) bench="$2"; shift 2 ;;
    --cold) cold=1; shift ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done

tools/setup.sh
if [ -z "$bench" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "${SCRAPRUN_JOBS:-4}" --target bench_level >/dev/null
  bench=build/bench/game/bench_level
fi

# Our own X server, so the window is 1280x720 and nothing else draws into it.
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
[ -s "$fdfile" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
export SDL_AUDIODRIVER=dummy

# run ARGS...: one bench_level run; a window that failed to open (a busy X server) gets
# two more tries.
run() {
  local out
  for _ in 1 2 3; do
    if out=$("$bench" "$@" 2>/dev/null); then echo "$out"; return 0; fi
    sleep 1
  done
  return 1
}
# value KEY LINE: the number after KEY= in a result line.
value() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
# minmed [FORMAT]: "min / median" of the numbers on stdin ("failed" when there are none).
minmed() { sort -g | awk -v f="${1:-%.1f}" 'NF { v[++n] = $1 } END {
    if (n == 0) { print "failed"; exit }
    m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf f " / " f, v[1], m }'
}
device=$(run device | head -n1 || true)
echo "Scrap Run benchmark: $runs runs each, min / median; window 1280x720 on ${device:-Xvfb}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# The floor under every resident figure: SDL and the GL driver with none of the game.
bare=$(run bare | head -n1 || true)
if [ -n "$bare" ]; then
  echo "A bare 1280x720 GL window (SDL and the driver alone) is resident at $(value rss_mib "$bare") MiB;"
  echo "every resident figure below includes it."
fi
echo

if [ -z "$only" ] || [ "$only" = frames ]; then
  echo "Driving a level with its enemies, $frames frames after 120 to settle, 1/60 s of game time"
  echo "each. CPU is the process's time per frame over every thread (the software renderer's"
  echo "too): the work, which other load on the machine stretches in wall time but not here."
  echo
  echo "| level | preset | fps | frame p99 (ms) | CPU per frame (ms) | resident (MiB) |"
  echo "|---|---|---|---|---|---|"
  for level in $levels; do
    for q in $presets; do
      fps=() p99=() cpu=() rss=()
      for _ in $(seq "$runs"); do
        line=$(run frames --level "$level" --quality "$q" --frames "$frames") || { echo "bench: $level q$q failed" >&2; continue; }
        fps+=("$(value fps "$line")"); p99+=("$(value p99_ms "$line")"); cpu+=("$(value cpu_ms "$line")")
        rss+=("$(value rss_mib "$line")")
      done
      echo "| $level | $q | $(printf '%s\n' "${fps[@]}" | minmed) | $(printf '%s\n' "${p99[@]}" | minmed) | $(printf '%s\n' "${cpu[@]}" | minmed) | $(printf '%s\n' "${rss[@]}" | minmed) |"
    done
  done
  echo
fi

if [ "$passes" = 1 ] && { [ -z "$only" ] || [ "$only" = frames ]; }; then
  echo "Milliseconds per render pass (mean over the frames; each pass waits for the GL)"
  echo
  echo "| level | preset | cull | shadow | scene | particles | post | ui | present |"
  echo "|---|---|---|---|---|---|---|---|---|"
  work=()
  for level in $levels; do
    for q in $presets; do
      line=$(run frames --level "$level" --quality "$q" --frames "$frames" --passes) || continue
      row="| $level | $q |"
      for k in cull shadow scene particles post ui present; do row+=" $(value "${k}_ms" "$line") |"; done
      echo "$row"
      work+=("| $level | $q |$(for k in shadow scene particles post ui; do
        printf ' %s / %s / %s |' "$(value "${k}_draws" "$line")" "$(value "${k}_tris" "$line")" "$(value "${k}_binds" "$line")"
      done)")
    done
  done
  echo
  echo "Draw calls / triangles / binds (programs, textures, vertex arrays) per frame and pass"
  echo
  echo "| level | preset | shadow | scene | particles | post | ui |"
  echo "|---|---|---|---|---|---|---|"
  printf '%s\n' "${work[@]}"
  echo
fi

if [ -z "$only" ] || [ "$only" = startup ]; then
  starts=() rss=()
  for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    line=$(run startup) || continue
    starts+=("$(awk -v a="$t0" -v b="$(value first_frame_epoch "$line")" 'BEGIN { printf "%.3f", b - a }')")
    rss+=("$(value rss_mib "$line")")
  done
  echo "| start to the first drawn intro frame (s) | resident then (MiB) |"
  echo "|---|---|"
  echo "| $(printf '%s\n' "${starts[@]}" | minmed %.3f) | $(printf '%s\n' "${rss[@]}" | minmed) |"
  echo
fi

if [ -z "$only" ] || [ "$only" = headless ]; then
  if [ "$cold" = 1 ]; then
    echo "Headless, null renderer, 60 s of game time at 1/60 s; each run with an empty cache folder"
  else
    echo "Headless, null renderer, 60 s of game time at 1/60 s"
  fi
  echo
  echo "| level | load (ms) | whole run (x real time) | after the first frame (x real time) |"
  echo "|---|---|---|---|"
  for level in $levels; do
    load=() whole=() steady=()
    for _ in $(seq "$runs"); do
      if [ "$cold" = 1 ]; then
        cache=$(mktemp -d)
        line=$(SCRAPRUN_CACHE="$cache" run headless --level "$level") || line=""
        rm -rf "$cache"
        [ -n "$line" ] || continue
      else
        line=$(run headless --level "$level") || continue
      fi
      load+=("$(value load_ms "$line")"); whole+=("$(value realtime_x "$line")"); steady+=("$(value steady_x "$line")")
    done
    echo "| $level | $(printf '%s\n' "${load[@]}" | minmed) | $(printf '%s\n' "${whole[@]}" | minmed) | $(printf '%s\n' "${steady[@]}" | minmed) |"
  done
fi
