#!/bin/sh
# Builds the data-loader fuzzers with clang in build/fuzz and runs each for a short, bounded time,
# starting from the shipped data and the test fixtures. $1 (the main build directory) is not used.
set -eu
cd "$(dirname "$0")/../.."
seconds=${TWEEBLOOM_FUZZ_SECONDS:-15}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTWEEBLOOM_FUZZ=ON -DTWEEBLOOM_SANITIZE=ON -DTWEEBLOOM_WERROR=OFF -DTWEEBLOOM_TESTS=OFF \
    -DTWEEBLOOM_BENCH=OFF >/dev/null
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
if ! cmake --build build/fuzz --target fuzzers -j 8 >"$seeds/build.log" 2>&1; then
    cat "$seeds/build.log"
    exit 1
fi
for f in $(find Resources/data assets/copy/instructions tests/fixtures/data -name '*.xml'); do
    cp "$f" "$seeds/$(echo "$f" | tr / _)"
done
for fuzzer in build/fuzz/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    echo "== $name (${seconds}s)"
    corpus="$seeds/$name"
    mkdir -p "$corpus"
    cp "$seeds"/*.xml "$corpus"/ 2>/dev/null || true
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -dict=fuzz/xml.dict -artifact_prefix="build/fuzz/$name-" "$corpus" >"$seeds/$name.log" 2>&1; then
        cat "$seeds/$name.log"
        echo "$name failed; the input is saved as build/fuzz/$name-*" >&2
        exit 1
    fi
    tail -n 2 "$seeds/$name.log"
done
