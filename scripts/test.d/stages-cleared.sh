#!/bin/sh
# Every shipped stage can be cleared: the bot plays each one from its pre-play card's first attempt
# (`--start 6 --stage N`), giving up a climb that leads nowhere and starting again as a player would,
# and must clear it with at least one star ("stage_N_stars_K" stored) within five minutes of play. A
# stage nobody can finish fails the build.
#
# The boss stages are cleared by beating their boss (the machine, the hippo, the dragon).
# $1: the build directory.
set -eu

frames=18000
seed=1429980005000

# One stage (run by the loop below): prints "ok N STARS FRAMES" or "FAIL N reason".
if [ "$1" = "--one" ]; then
  build=$2 work=$3 n=$4
  save="$work/save-$n"
  if "$build/tweebloom" --headless --bot --start 6 --stage "$n" --until-cleared --frames "$frames" --seed "$seed" \
    --save "$save" --dump "$save.json" >"$save.out" 2>"$save.err"; then
    python3 - "$save.json" "$n" <<'EOF2'
import json, sys
d = json.load(open(sys.argv[1]))
n = int(sys.argv[2])
stars = sorted(k for k, v in d["store"].items() if k.startswith("stage_%d_stars_" % n) and v)
if stars:
    print("ok %d %d %d" % (n, sum(1 for k in stars if not k.endswith("_all")), int(d["frame"])))
else:
    print("FAIL %d not cleared with a star in %d frames" % (n, int(d["frame"])))
EOF2
  else
    echo "FAIL $n $(grep '^tweebloom:' "$save.err" | tail -1 || echo "no reason given")"
  fi
  rm -rf "$save" "$save.json" "$save.out" "$save.err"
  exit 0
fi

build=$1
data="$build/Resources/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

: >"$work/stages"
for file in "$data"/Stage_*.xml; do
  [ -e "$file" ] || continue
  basename "$file" .xml | sed 's/^Stage_0*//' >>"$work/stages"
done
count=$(wc -l <"$work/stages" | tr -d ' ')
if [ "$count" -eq 0 ]; then
  echo "stages: no stages shipped yet; nothing to clear"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
xargs -P "$jobs" -I{} sh "$0" --one "$build" "$work" {} <"$work/stages" >"$work/results"

status=0
for n in $(grep '^FAIL' "$work/results" | cut -d' ' -f2 | sort -n); do
  echo "stages: stage $(grep "^FAIL $n " "$work/results" | cut -d' ' -f2-)"
  status=1
done
cleared=$(grep -c '^ok' "$work/results" || true)
stars=$(grep '^ok' "$work/results" | awk '{s += $3} END {print s + 0}')
frames_used=$(grep '^ok ' "$work/results" | cut -d' ' -f4 | sort -n | sed -n '1p;$p' | tr '\n' ' ')
echo "stages: $cleared of $count stages cleared by the bot with at least one star ($stars stars;" \
  "frames to the clear: fewest and most ${frames_used% })"
exit $status
