#!/bin/sh
# Records golden runs again, for a change of play made on purpose (say why in the commit):
#
#     tests/golden/record.sh BUILD [NAME...]           from their sources: the bot, or the input script
#     tests/golden/record.sh BUILD --touches [NAME...] from the touches already in the run files
#
# --touches keeps every touch as it was and only writes new state hashes: for a change of what the
# state hash covers (a screen's play values) rather than of play. Without names, every run.
set -eu
cd "$(dirname "$0")/../.."
build=$1
shift
touches=false
if [ "${1:-}" = --touches ]; then
  touches=true
  shift
fi
names=${*:-rogue-climb rogue-rescue versus-match stage-clear}
. tests/golden/root.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden_root "$build" "$work/root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for name in $names; do
  case $name in
  # Among monsters the bot falls into the bubble rescue, takes a blow, falls again and takes the
  # revive, passes both shops, fights the first boss encounter through (the lock, the monkey's
  # attacks, three hits from below, the pass) and climbs on.
  rogue-climb) set -- --frames 12000 --seed 1429980129000 --start 7 --bot ;;
  # Blows and falls: rescues, the revive, the first boss encounter on the way, and the run's end on
  # the results, which the bot collects.
  rogue-rescue) set -- --frames 12000 --seed 1429980001000 --start 7 --bot ;;
  # Three players and a whole match, shuffles and the podium included.
  versus-match) set -- --frames 4500 --seed 1429980005000 --start 2 --input tests/golden/versus-match.input ;;
  # The bot clears stage 1 from its first touch: the clock, the floors, the stars, the results and
  # next to stage 2's card and into its play.
  stage-clear) set -- --frames 2700 --seed 1429980005000 --start 6 --stage 1 --bot ;;
  *)
    echo "record.sh: no golden run named $name" >&2
    exit 2
    ;;
  esac
  if $touches; then
    # The same frames, seed, start and stage, with the run file's touches in place of the bot or
    # script.
    grep -E '^[0-9]+ (down|move|up) ' "tests/golden/$name.run" >"$work/touches"
    kept=""
    while [ $# -gt 0 ]; do
      case $1 in
      --bot) ;;
      --input) shift ;;
      *) kept="$kept $1" ;;
      esac
      shift
    done
    # shellcheck disable=SC2086
    set -- $kept --input "$work/touches"
  fi
  rm -rf "$work/save"
  "$build/tweebloom" --headless "$@" --strict-assets --data "$work/root" --save "$work/save" \
    --record "$work/$name.run" 2>/dev/null
  mv "$work/$name.run" "tests/golden/$name.run"
  echo "recorded tests/golden/$name.run"
done
