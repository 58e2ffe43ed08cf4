#!/bin/sh
# The engine demo runs headless and leaves a screenshot of the design screen.
set -eu
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$build/engine-demo" --headless --frames 30 --screenshot "$out/demo.png"
test -s "$out/demo.png"
echo "engine-demo: screenshot written"
