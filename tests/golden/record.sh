#!/bin/sh
# Records golden runs again, for a change of play made on purpose (say why in the commit):
#
#     tests/golden/record.sh BUILD [NAME...]           from their sources: the bot, or the input script
#     tests/golden/record.sh BUILD --touches [NAME...] from the touches already in the run files
#
# --touches keeps every touch as it was and only writes new state hashes: for a change of what the
# state hash covers (a screen's play values) rather than of play. Without names, all three runs.
set -eu
cd "$(dirname "$0")/../.."
build=$1
shift
touches=false
if [ "${1:-}" = --touches ]; then
  touches=true
  shift
fi
names=${*:-rogue-climb rogue-rescue versus-match}
. tests/golden/root.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden_root "$build" "$work/root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for name in $names; do
  case $name in
  # The bot climbs through springs, stones, moving and wrapping clouds, melting clouds, jellies, walls,
  # side and vertical fans, turning and trap gates and both shops (the second one's goods shown by its
  # television), and falls once into the bubble rescue.
  rogue-climb) set -- --frames 7000 --seed 1429980005000 --start 7 --bot ;;
  # The mini store, then three falls: two bubble rescues, then the end of the run.
  rogue-rescue) set -- --frames 5400 --seed 1429980009000 --start 7 --bot ;;
  # Three players and a whole match, shuffles and the podium included.
  versus-match) set -- --frames 4500 --seed 1429980005000 --start 2 --input tests/golden/versus-match.input ;;
  *)
    echo "record.sh: no golden run named $name" >&2
    exit 2
    ;;
  esac
  if $touches; then
    # The same frames, seed and start, with the run file's touches in place of the bot or script.
    grep -E '^[0-9]+ (down|move|up) ' "tests/golden/$name.run" >"$work/touches"
    set -- "$1" "$2" "$3" "$4" "$5" "$6" --input "$work/touches"
  fi
  rm -rf "$work/save"
  "$build/tweebloom" --headless "$@" --strict-assets --data "$work/root" --save "$work/save" \
    --record "$work/$name.run" 2>/dev/null
  mv "$work/$name.run" "tests/golden/$name.run"
  echo "recorded tests/golden/$name.run"
done
