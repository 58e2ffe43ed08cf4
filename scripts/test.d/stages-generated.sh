#!/bin/sh
# Stage mode's stage files and set pieces are written by tools/stages/generate.py, which checks that
# every set piece can be climbed and that the global data file's stage count and groups match: the
# committed files must be what the script writes now.
set -eu
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp Resources/data/Global_Data.xml "$out/"
python3 tools/stages/generate.py --out "$out" >/dev/null
for f in "$out"/Stage_*.xml "$out"/Stair_Patten_0004.xml; do
  if ! cmp -s "$f" "Resources/data/$(basename "$f")"; then
    echo "Resources/data/$(basename "$f") differs from what tools/stages/generate.py writes" >&2
    exit 1
  fi
done
# And no stage file is left over from an earlier, longer list.
for f in Resources/data/Stage_*.xml; do
  [ -e "$out/$(basename "$f")" ] || { echo "$f is not written by tools/stages/generate.py" >&2; exit 1; }
done
echo "stages: up to date"
