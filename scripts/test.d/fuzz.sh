#!/bin/sh
# Builds the data-loader fuzzers with clang in build/fuzz and runs each for a short, bounded time.
# Each starts from its committed corpus in fuzz/corpus/NAME, the shipped data and the test fixtures;
# what a run finds is kept in build/fuzz/corpus/NAME, so the next run on this machine goes on from
# there. TWEEBLOOM_FUZZ_KEEP=1 merges those finds into fuzz/corpus/NAME, ready to commit: inputs of
# up to 8 KB that reach code the shipped files and the fixtures do not (those are seeds of every
# run anyway). $1 (the main build directory) is not used.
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
mkdir -p "$seeds/files"
for f in $(find Resources/data assets/copy/instructions tests/fixtures/data -name '*.xml'); do
    cp "$f" "$seeds/files/$(echo "$f" | tr / _)"
done
for fuzzer in build/fuzz/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    echo "== $name (${seconds}s)"
    corpus=build/fuzz/corpus/$name
    committed=fuzz/corpus/$name
    mkdir -p "$corpus" "$committed"
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -dict=fuzz/xml.dict -artifact_prefix="build/fuzz/$name-" "$corpus" "$committed" "$seeds/files" \
        >"$seeds/$name.log" 2>&1; then
        cat "$seeds/$name.log"
        echo "$name failed; the input is saved as build/fuzz/$name-*" >&2
        exit 1
    fi
    tail -n 2 "$seeds/$name.log"
    if [ "${TWEEBLOOM_FUZZ_KEEP:-0}" = 1 ]; then
        # The seeds go in first, so that only what they do not reach is added; then out again.
        merged="$seeds/$name.merged"
        small="$seeds/$name.small"
        mkdir -p "$merged" "$small"
        cp "$seeds"/files/* "$merged"/
        find "$corpus" "$committed" -type f -size -8k -exec cp {} "$small"/ \;
        "$fuzzer" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 "$merged" "$small" \
            >"$seeds/$name.merge.log" 2>&1 || { cat "$seeds/$name.merge.log"; exit 1; }
        for f in "$seeds"/files/*; do
            rm -f "$merged/$(basename "$f")"
        done
        cp "$merged"/* "$committed"/ 2>/dev/null || true
        echo "   fuzz/corpus/$name: $(ls "$committed" | wc -l) inputs"
    fi
done
