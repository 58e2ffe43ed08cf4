#!/bin/sh
# The endless climb's pattern files are written by tools/patterns/generate.py, which checks every
# pattern can be climbed: the committed files must be what the script writes now.
set -eu
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp Resources/data/Global_Data.xml "$out/"
python3 tools/patterns/generate.py --out "$out" >/dev/null
for f in "$out"/Inf_Stair_Patten_*.xml; do
  if ! cmp -s "$f" "Resources/data/$(basename "$f")"; then
    echo "Resources/data/$(basename "$f") differs from what tools/patterns/generate.py writes" >&2
    exit 1
  fi
done
echo "endless patterns: up to date"
