#!/bin/sh
# The committed art sources must be what tools/artgen writes, and the asset build must hold the
# whole manifest, including its "later" section once that is empty. $1 is the build directory.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
if command -v python3 >/dev/null 2>&1; then
  python3 "$here/tools/artgen/artgen.py" --check
fi
"$1/tools/assetgen" build --assets "$here/assets" --out "$1/Resources/material" --manifest "$here/assets/manifest.txt"
