#!/bin/sh
# Checks the shipped data files the way the game reads them. $1 is the build directory.
set -eu
build=$1
root=$build/Resources
if [ ! -f "$root/material/instructions/i_data.xml" ]; then
    # The asset pipeline has not copied the instruction file yet: check its source in its place.
    src=$(cd "$(dirname "$0")/../.." && pwd)
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    mkdir -p "$root/material"
    ln -s "$(cd "$build/Resources" && pwd)/data" "$root/data"
    ln -s "$src/assets/copy/instructions" "$root/material/instructions"
fi
"$build/tweebloom-data" check "$root"
