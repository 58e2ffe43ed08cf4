#!/bin/sh
# The soak: the bot plays rogue play for a long time (a new run whenever one ends) under the
# sanitizers of the build, with strict assets. Fails on any sanitizer report, leak or missing
# asset, and when the number of stairs or of live nodes keeps growing.
# $1: the build directory (CI passes the AddressSanitizer build).
# SOAK_FRAMES: frames to play, 100,000 (about a minute under the sanitizers).
# SOAK_MIN_RUNS: whole runs (death, the results, and on through the list button to the next run)
# it must play, 3 by default: the bot climbs two to three hundred floors a run, about 23,000
# frames, so 100,000 frames hold four. The figure is printed either way.
set -eu
build=$1
frames=${SOAK_FRAMES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

if ! "$build/tweebloom" --headless --frames "$frames" --seed 1429980005000 --start 7 --bot --bot-retry \
  --strict-assets --save "$work/save" --dump "$work/soak.jsonl" --dump-every 500 \
  >"$work/out" 2>"$work/err"; then
  echo "soak: the run failed"
  grep -E '^tweebloom:|ERROR|runtime error|SUMMARY' "$work/err" | head -20
  exit 1
fi
if grep -qE 'runtime error|ERROR: (Address|Leak)Sanitizer' "$work/err"; then
  echo "soak: sanitizer report"
  grep -E 'runtime error|ERROR|SUMMARY' "$work/err" | head -20
  exit 1
fi

# Whole runs: the bot says so each time it leaves the results for the next run.
runs=$(grep -c '^.*bot: run [0-9]* is over' "$work/err" || true)
echo "soak: $runs whole runs in $frames frames"
min_runs=${SOAK_MIN_RUNS:-3}
if [ "$runs" -lt "$min_runs" ]; then
  echo "soak: fewer than $min_runs whole runs"
  exit 1
fi

# Stairs and nodes of every dump; the last half may not climb far above the first half's peak.
sed -n 's/.*"nodes":\([0-9]*\).*"stairs":\([0-9]*\).*/\1 \2/p' "$work/soak.jsonl" >"$work/counts"
awk -v frames="$frames" '
  { nodes[NR] = $1; stairs[NR] = $2 }
  END {
    if (NR < 4) { print "soak: too few dumps"; exit 1 }
    half = int(NR / 2)
    for (i = 1; i <= NR; i++) {
      if (i <= half) { if (nodes[i] > n1) n1 = nodes[i]; if (stairs[i] > s1) s1 = stairs[i] }
      else { if (nodes[i] > n2) n2 = nodes[i]; if (stairs[i] > s2) s2 = stairs[i] }
    }
    printf "soak: %d frames; peak stairs %d then %d, peak live nodes %d then %d\n", frames, s1, s2, n1, n2
    if (n2 > n1 * 1.25 + 100 || s2 > s1 * 1.25 + 20) { print "soak: the counts keep growing"; exit 1 }
  }' "$work/counts"
