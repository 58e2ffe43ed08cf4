#!/bin/sh
# Every shipped endless pattern can be climbed: the bot plays each one alone, above the start row,
# with exactly the abilities the pattern says a bird must have.
# $1: the build directory.
set -eu

# One pattern (run by the loop below): prints "ok ID" or the program's one-line reason.
if [ "$1" = "--one" ]; then
  build=$2 work=$3 id=$4
  save="$work/save-$(printf '%s' "$id" | tr -c 'A-Za-z0-9_-' '_')"
  if "$build/tweebloom" --headless --bot --pattern "$id" --strict-assets --save "$save" \
    >"$save.out" 2>"$save.err"; then
    echo "ok $id"
  else
    echo "FAIL $(grep '^tweebloom:' "$save.err" | tail -1 || echo "$id: no reason given")"
  fi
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

failed=$(grep -c '^FAIL' "$work/results" || true)
grep '^FAIL' "$work/results" | sed 's/^FAIL /patterns: /' || true
echo "patterns: $((count - failed)) of $count endless patterns climbed"
[ "$failed" -eq 0 ]
