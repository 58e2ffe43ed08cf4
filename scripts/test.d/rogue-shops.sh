#!/bin/sh
# The bot shops in rogue play with the shipped data: it passes both shops, opens the second shop's
# goods through its television (and the music plays on afterwards, "can_resume_bgm" stored true),
# and buys a good it can pay for, which the item panel and the bird's abilities then show.
# $1: the build directory.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$build/tweebloom" --headless --frames 5200 --seed 1429980028000 --start 7 --bot --strict-assets \
  --save "$work/save" --dump "$work/run.jsonl" --dump-every 10 2>"$work/err" >/dev/null || {
  grep '^tweebloom:' "$work/err" >&2
  exit 1
}
python3 - "$work/run.jsonl" <<'PY'
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
def fail(why):
    sys.exit("rogue-shops: " + why)
hidden = next((d for d in dumps if d["shop"] == 2 and d["goods"] and not any(g["shown"] for g in d["goods"])), None)
if not hidden:
    fail("the second shop never showed its goods hidden")
shown = next((d for d in dumps if d["frame"] > hidden["frame"] and d["shop"] == 2 and d["goods"]
              and all(g["shown"] for g in d["goods"])), None)
if not shown:
    fail("the second shop's goods were never shown")
for d in dumps:
    if d["frame"] >= shown["frame"] and d["playState"] == 1 and not (d["music"] and d["store"]["can_resume_bgm"]):
        fail("frame %d: the music is off after the television" % d["frame"])
if not any(d["shop"] == 1 for d in dumps):
    fail("the ordinary shop was never reached")
last = dumps[-1]
if last["patternCount"] < 9:
    fail("the run never left the ordinary shop (pattern %d)" % last["patternCount"])
if not last["itemBuyCounts"]:
    fail("nothing was bought")
bought = [int(t) for t in last["itemBuyCounts"]]
panel = [i["type"] for i in last["items"] if not i["default"]]
if not set(bought) <= set(panel):
    fail("bought %s but the panel shows %s" % (bought, panel))
flags = {1: "canDoubleJump", 4: "canFly"}
for t in bought:
    if t in flags and not last["bird"][flags[t]]:
        fail("bought %d but the bird has no %s" % (t, flags[t]))
print("rogue-shops: second shop's goods shown at frame %d, the music on after it; bought %s, shown in the panel"
      " and on the bird" % (shown["frame"], bought))
PY
