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

# And a broken root is refused, naming the file and the line of each problem.
broken=$(dirname "$0")/../../tests/fixtures/data/broken_root
if out=$("$build/tweebloom-data" check "$broken" 2>/dev/null); then
    echo "data-check: a broken resource root passed the check" >&2
    exit 1
fi
for expected in "data/Global_Data.xml:3: <InfPattenNum> is not a number" \
    "data/Stair_Patten_0001.xml:4: pattern 'p': unknown platform 'NRLM'" \
    "data/Stair_Patten_0001.xml:5: pattern 'p': <Floor> 'NM|NRML|n|NRML' has 3 bars"; do
    echo "$out" | grep -qF "$expected" || {
        echo "data-check: expected '$expected' in:" >&2
        echo "$out" >&2
        exit 1
    }
done

# A broken stage file is named by file and line too, and a missing one is reported.
stage=$(dirname "$0")/../../tests/fixtures/data/broken_stage
if out=$("$build/tweebloom-data" check "$stage" 2>/dev/null); then
    echo "data-check: a broken stage file passed the check" >&2
    exit 1
fi
for expected in "data/Stage_0001.xml:4: <TotalFloor> is not a number: 'ten'" \
    "data/Stage_0001.xml:6: <ColorCloudRate> 2 is outside 0 to 1" \
    "data/Stage_0001.xml:12: <Candidate> 'missing_piece' is not an ordinary pattern" \
    "data/Stage_0001.xml:1: the stage has 1 <Target> records; stage play needs three" \
    "data/Global_Data.xml:2: warning: <StageNum> counts files up to data/Stage_0002.xml; data/Stage_0002.xml is not there"; do
    echo "$out" | grep -qF "$expected" || {
        echo "data-check: expected '$expected' in:" >&2
        echo "$out" >&2
        exit 1
    }
done
