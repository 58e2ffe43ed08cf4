#!/bin/sh
# The Clang release build: everything, with the default options (warnings in our code are errors),
# so a warning either compiler finds fails CI. Then a run recorded by the GCC build verifies in the
# Clang build and the other way round: the game's arithmetic gives the same state, bit for bit,
# whichever compiler built it.
# $1: the main (GCC) build directory.
set -eu
cd "$(dirname "$0")/../.."
gcc_build=$1
clang_build=build/clang
# -U: the project's options take their defaults, whatever an older build folder had set.
cmake -S . -B "$clang_build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -U 'TWEEBLOOM_*' >/dev/null
if ! cmake --build "$clang_build" -j "$(nproc 2>/dev/null || echo 2)" >"$clang_build/build.log" 2>&1; then
  grep -E 'error|warning' "$clang_build/build.log" | head -40
  echo "replay-compilers: the Clang release build failed (the whole log: $clang_build/build.log)" >&2
  exit 1
fi
echo "replay-compilers: the Clang release build passes with warnings as errors"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$gcc_build/Resources"
"$gcc_build/tweebloom" --headless --frames 3600 --seed 1429980005000 --start 7 --bot --strict-assets \
  --data "$data" --save "$work/gcc-save" --record "$work/gcc.run" 2>/dev/null
"$clang_build/tweebloom" --headless --frames 3600 --seed 1429980009000 --start 7 --bot --strict-assets \
  --data "$data" --save "$work/clang-save" --record "$work/clang.run" 2>/dev/null
check() { # NAME BUILD RUNFILE
  if ! out=$("$2/tweebloom" --verify "$3" --data "$data" 2>"$work/err"); then
    echo "replay-compilers: $1: $(grep '^tweebloom:' "$work/err" || tail -1 "$work/err")"
    exit 1
  fi
  echo "$1: $out"
}
check "GCC run in the Clang build" "$clang_build" "$work/gcc.run"
check "Clang run in the GCC build" "$gcc_build" "$work/clang.run"
