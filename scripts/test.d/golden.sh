#!/bin/sh
# The golden runs (tests/golden/*.run) replay to the state hashes they were recorded with: a change
# of play that nobody meant shows up here. $1: the build directory.
set -eu
cd "$(dirname "$0")/../.."
build=$1
. tests/golden/root.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden_root "$build" "$work/root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for run in tests/golden/*.run; do
  if out=$("$build/tweebloom" --verify "$run" --data "$work/root" 2>"$work/err"); then
    echo "golden: $(basename "$run"): $out"
  else
    echo "golden: $(basename "$run"): $(grep '^tweebloom:' "$work/err" | tail -1)"
    status=1
  fi
done
[ $status -eq 0 ] || echo "golden: a run no longer replays; if the change of play is meant, see tests/golden/README.md"
exit $status
