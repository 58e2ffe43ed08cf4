#!/bin/sh
# Every shipped endless pattern can be climbed: the bot plays each one alone, laid above the start
# row once the bird stands there, with exactly the abilities the pattern says a bird must have; it
# must reach the top by its own touches (a top reached without one fails). Moving clouds start at
# random speeds and the monsters a pattern places move at random, so a pattern the bot does not climb
# from the first seed is tried from four more: climbed once, it can be climbed.
# $1: the build directory.
set -eu

# Patterns the bot does not climb yet, each with why. The step fails when another pattern is not
# climbed, and when one of these is: then it comes off the list.
# lv15_01: a spring under a closed turning gate; the bot lands back on the spring until the camera
# passes it, and climbs it from about one seed in ten.
# lv10_01, lv12_05: climbed while the weapons did nothing. Now a standing bomb of lv10_01 goes off
# when the bird knocks it into the wall beside it and blows away the row above, and the banana peel
# of lv12_05 slides the bird on to where the bot finds no way up among the turning gates.
known_unclimbed="lv15_01 lv10_01 lv12_05"

# One pattern (run by the loop below): prints "ok ID TOUCHES" or the program's one-line reason, and a
# "MISSING" line for each asset the pattern's rows could not find. Climbing is what this step
# checks, so a missing picture is reported here and failed by the strict soak and tests.
if [ "$1" = "--one" ]; then
  build=$2 work=$3 id=$4
  save="$work/save-$(printf '%s' "$id" | tr -c 'A-Za-z0-9_-' '_')"
  for seed in 1429980005000 1429980006000 1429980007000 1429980009000 1429980011000; do
    if "$build/tweebloom" --headless --bot --pattern "$id" --seed "$seed" --save "$save" \
      >"$save.out" 2>"$save.err"; then
      echo "ok $id $(sed -n 's/^pattern .*: climbed to .* with \([0-9]*\) touch.*/\1/p' "$save.out") $seed"
      sed -n "s/^missing \(.*\)/MISSING $id: \1/p" "$save.err"
      rm -rf "$save" "$save.out" "$save.err"
      exit 0
    fi
    rm -rf "$save"
  done
  echo "FAIL $id $(grep '^tweebloom:' "$save.err" | tail -1 || echo "no reason given")"
  rm -rf "$save" "$save.out" "$save.err"
  exit 0
fi

build=$1
data="$build/Resources/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

for file in "$data"/Inf_Stair_Patten_*.xml; do
  [ -e "$file" ] || continue
  sed -n 's:.*<Id>[[:space:]]*\([^<]*[^<[:space:]]\)[[:space:]]*</Id>.*:\1:p' "$file"
done >"$work/ids"
count=$(wc -l <"$work/ids" | tr -d ' ')
if [ "$count" -eq 0 ]; then
  echo "patterns: no endless patterns shipped yet; nothing to climb"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
tr '\n' '\0' <"$work/ids" | xargs -0 -P "$jobs" -I{} sh "$0" --one "$build" "$work" {} >"$work/results"

if grep -q '^MISSING' "$work/results"; then
  echo "patterns: assets missing in $(grep '^MISSING' "$work/results" | cut -d' ' -f2 | sort -u | wc -l) patterns:" \
    "$(grep '^MISSING' "$work/results" | cut -d' ' -f3- | sort -u | tr '\n' ' ')"
fi
status=0
for id in $(grep '^FAIL' "$work/results" | cut -d' ' -f2); do
  case " $known_unclimbed " in
  *" $id "*) echo "patterns: $id not climbed yet (known)" ;;
  *)
    echo "patterns: $(grep "^FAIL $id " "$work/results" | cut -d' ' -f3-)"
    status=1
    ;;
  esac
done
for id in $known_unclimbed; do
  if grep -q "^ok $id " "$work/results"; then
    echo "patterns: $id is climbed now; take it off the known list"
    status=1
  fi
done
failed=$(grep -c '^FAIL' "$work/results" || true)
touches=$(grep '^ok ' "$work/results" | cut -d' ' -f3 | sort -n | sed -n '1p;$p' | tr '\n' ' ')
retried=$(grep '^ok ' "$work/results" | grep -vc ' 1429980005000$' || true)
echo "patterns: $((count - failed)) of $count endless patterns climbed from the start row" \
  "(touches: fewest and most ${touches% }; $retried from a later seed)"
exit $status
