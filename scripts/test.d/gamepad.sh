#!/bin/sh
# A game pad is only a new source of the same touches: the bot playing the golden rogue climb with
# pads (its taps presses of South, its answers to pop-ups the d-pad's focus and South) makes the
# very state hashes of tests/golden/rogue-climb.run, and its versus match those of the same match
# played with fingers. $1: the build directory.
set -eu
cd "$(dirname "$0")/../.."
build=$1
. tests/golden/root.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden_root "$build" "$work/root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run() { # NAME ARGS...
  name=$1
  shift
  rm -rf "$work/save"
  "$build/tweebloom" --headless "$@" --strict-assets --data "$work/root" --save "$work/save" \
    --record "$work/$name.run" 2>"$work/err" || {
    grep '^tweebloom:' "$work/err" >&2
    exit 1
  }
  grep '^hash ' "$work/$name.run" >"$work/$name.hashes"
}

# The golden climb's own seed and length.
seed=$(sed -n 's/^seed //p' tests/golden/rogue-climb.run)
frames=$(sed -n 's/^end //p' tests/golden/rogue-climb.run)
run rogue-pads --frames "$frames" --seed "$seed" --start 7 --bot --bot-pads
grep '^hash ' tests/golden/rogue-climb.run >"$work/golden.hashes"
if ! cmp -s "$work/rogue-pads.hashes" "$work/golden.hashes"; then
  echo "gamepad: the bot's climb with pads differs from rogue-climb.run (first differing hash below)" >&2
  diff "$work/golden.hashes" "$work/rogue-pads.hashes" | head -3 >&2
  exit 1
fi
pad_touches=$(grep -c -E '^[0-9]+ down .* 11[0-9]$' "$work/rogue-pads.run" || true)
[ "$pad_touches" -gt 0 ] || {
  echo "gamepad: the climb with pads made no pad touches" >&2
  exit 1
}
echo "gamepad: the climb with pads has the golden climb's $(wc -l <"$work/golden.hashes") hashes ($pad_touches pad touches)"

run versus-fingers --frames 4500 --seed 1429980005000 --start 2 --bot
run versus-pads --frames 4500 --seed 1429980005000 --start 2 --bot --bot-pads
cmp -s "$work/versus-fingers.hashes" "$work/versus-pads.hashes" || {
  echo "gamepad: the versus match with pads differs from the one with fingers" >&2
  exit 1
}
echo "gamepad: the versus match with pads has the hashes of the match with fingers"
