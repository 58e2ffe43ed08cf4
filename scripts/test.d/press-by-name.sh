#!/bin/sh
# Screens driven by buttons found by name in the state dumps, as a script of a tester would:
# - from the title into rogue play: each round runs the game with a dump every frame, finds the
#   first frame on which the next button can be pressed, and adds a touch at that button's centre;
# - a versus match whose pads are pressed by name ("FRAME press padN"): every point a bird scores
#   is a coin of that value leaving the field in that frame;
# - rogue mode from a fresh save through the first roulette of the root bird back into rogue play;
# - stage mode from the title: the map with stage 1 alone open, a drag, stage 1's card, its start
#   into stage play, the first touch that starts the clock, and back by the list button to the map
#   and the title.
# $1: the build directory.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
seed=1429980005000

game() { # FRAMES START(title: -) INPUT DUMP
  rm -rf "$work/save"
  start=""
  [ "$2" = - ] || start="--start $2"
  # shellcheck disable=SC2086
  "$build/tweebloom" --headless --frames "$1" --seed "$seed" $start --input "$3" --save "$work/save" \
    --strict-assets --dump "$4" --dump-every 1 2>"$work/err" >/dev/null || {
    grep '^tweebloom:' "$work/err" >&2
    exit 1
  }
}

# The first frame after FRAME on SCREEN at which BUTTON can be pressed, and its centre: "F X Y".
# A button of a pop-up ("NAME@POPUP") is looked for once that pop-up is open.
find_button() { # DUMP SCREEN BUTTON AFTER
  python3 - "$@" <<'EOF'
import json, sys
dump, screen, name, after = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
name, _, popup = name.partition("@")
for line in open(dump):
    d = json.loads(line)
    if d["frame"] <= after or d["scene"] != screen or (popup and popup not in d["popups"]):
        continue
    for b in d["buttons"]:
        named = b["name"] == name or "%s:%d" % (b["name"], b["tag"]) == name
        if named and b["enabled"] and b["visible"] and not b["covered"]:
            print(d["frame"] + 1, b["x"], b["y"])  # pressed before the next step
            sys.exit(0)
sys.exit("no frame after %d on which %s of %s could be pressed" % (after, name, screen))
EOF
}

: >"$work/title.txt"
frame=0
# Rogue play opens with a hint, and the first monsters drop in with theirs once the intro is over.
for step in LoadingScene:direct_start_btn2_callback GameScene:ok_btn_callback@info_battle_1 \
  GameScene:ok_btn_callback@info_monster_1 GameScene:ccTouchBegan; do
  game $((frame + 900)) - "$work/title.txt" "$work/title.jsonl"
  set -- $(find_button "$work/title.jsonl" "${step%%:*}" "${step#*:}" "$frame")
  frame=$1
  printf '%s down %s %s\n%s up %s %s\n' "$1" "$2" "$3" "$(($1 + 1))" "$2" "$3" >>"$work/title.txt"
  echo "press-by-name: ${step#*:} of ${step%%:*} at frame $1, its centre ($2, $3)"
done
game $((frame + 60)) - "$work/title.txt" "$work/title.jsonl"
python3 - "$work/title.jsonl" <<'EOF'
import json, sys
d = json.loads(open(sys.argv[1]).readlines()[-1])
if d["scene"] != "GameScene" or d["playState"] != 1:
    sys.exit("press-by-name: the title's buttons did not lead into a running climb: %s %s" % (d["scene"], d.get("playState")))
print("press-by-name: rogue play runs from the title, by four buttons found by name")
EOF

# Rogue mode from a fresh save into the first roulette: the title's ROGUE button, the first climb
# (a new player goes straight into play; its battle and monster hints answered), its return button
# and Quit, the bird selection with the root bird's dialog open at once, its first slot bought with
# the title's 500 crystals, the roulette that gives the miner, and OK: rogue play again, with the
# root bird.
: >"$work/first.txt"
frame=0
for step in LoadingScene:direct_start_btn2_callback GameScene:ok_btn_callback@info_battle_1 \
  GameScene:ok_btn_callback@info_monster_1 GameScene:ccTouchBegan GameScene:retry_callback \
  GameScene:ok_btn_callback@info_return_confirm BirdSelectScene:ok_btn_callback \
  BirdSelectScene:unlock_callback:100 BirdSelectScene:ok_btn_callback BirdSelectScene:btn_callback:300; do
  game $((frame + 900)) - "$work/first.txt" "$work/first.jsonl"
  set -- $(find_button "$work/first.jsonl" "${step%%:*}" "${step#*:}" "$frame")
  frame=$1
  printf '%s down %s %s\n%s up %s %s\n' "$1" "$2" "$3" "$(($1 + 1))" "$2" "$3" >>"$work/first.txt"
  echo "press-by-name: first roulette: ${step#*:} of ${step%%:*} at frame $1"
done
game $((frame + 400)) - "$work/first.txt" "$work/first.jsonl"
python3 - "$work/first.jsonl" <<'EOF3'
import json, sys
screens, rolled = [], set()
for line in open(sys.argv[1]):
    d = json.loads(line)
    if not screens or screens[-1] != d["scene"]:
        screens.append(d["scene"])
    if "roulette" in d:
        rolled.add(d["roulette"]["selected"])
def fail(why):
    sys.exit("press-by-name: first roulette: " + why)
shown = [s for s in screens if s != "CutinScene"]
if shown != ["LoadingScene", "GameScene", "BirdSelectScene", "GameScene"]:
    fail("the screens went %s" % shown)
if rolled != {34}:
    fail("the first roulette should give the miner (34), it gave %s" % sorted(rolled))
store = d["store"]
if d.get("playerBid") != 100101 or store.get("FIRST_TIME_RUN_TWEEBLOOM_ROUGE") is not True \
        or store.get("ROOTBIRD_ABLILITY_SLOT_0") != 34 or store.get("GAME_CRYSTAL_NUM") != 0:
    fail("rogue play should run with the root bird, the miner in slot 0 and 0 crystals left: %s %s" % (
        d.get("playerBid"), {k: store.get(k) for k in ("FIRST_TIME_RUN_TWEEBLOOM_ROUGE", "ROOTBIRD_ABLILITY_SLOT_0", "GAME_CRYSTAL_NUM")}))
print("press-by-name: first roulette: title, a first climb, its Quit, the root bird's first roulette (the miner), OK: rogue play with bird 100101")
EOF3

# Stage mode, from a fresh save: the title's STAGE button, the map's first-visit hint, a slow drag
# that moves the board 150 down (it does not coast), stage 1 where the drag left it, the card's
# start, the play field's first touch, the list button back to the map, and the map's back button.
: >"$work/stage.txt"
frame=0
stage_press() { # SCREEN BUTTON: finds it after the last press and adds a touch at its centre
  name="$2 of $1"
  game $((frame + 900)) - "$work/stage.txt" "$work/stage.jsonl"
  set -- $(find_button "$work/stage.jsonl" "$1" "$2" "$frame")
  frame=$1
  printf '%s down %s %s\n%s up %s %s\n' "$1" "$2" "$3" "$(($1 + 1))" "$2" "$3" >>"$work/stage.txt"
  echo "press-by-name: stage mode: $name at frame $1, its centre ($2, $3)"
}
stage_press LoadingScene direct_start_btn1_callback
stage_press ChooseScene ok_btn_callback
frame=$((frame + 60))
awk -v f="$frame" 'BEGIN { print f, "down 427 900"; for (k = 1; k <= 15; ++k) print f + k, "move 427", 900 - 10 * k;
  print f + 16, "up 427 750" }' >>"$work/stage.txt"
frame=$((frame + 40))
stage_press ChooseScene mode_btn_callback
stage_press PrePlayScene start_btn_callback
stage_press TrainingScene ccTouchBegan
frame=$((frame + 120))
stage_press TrainingScene retry_callback
stage_press ChooseScene return_btn_callback
game $((frame + 400)) - "$work/stage.txt" "$work/stage.jsonl"
python3 - "$work/stage.jsonl" <<'EOF2'
import json, sys
screens, maps, cards = [], [], []
for line in open(sys.argv[1]):
    d = json.loads(line)
    if not screens or screens[-1] != d["scene"]:
        screens.append(d["scene"])
    if d["scene"] == "ChooseScene":
        maps.append(d)
    if d["scene"] == "PrePlayScene":
        cards.append(d)
def fail(why):
    sys.exit("press-by-name: stage mode: " + why)
shown = [s for s in screens if s != "CutinScene"]
if shown != ["LoadingScene", "ChooseScene", "PrePlayScene", "TrainingScene", "ChooseScene", "LoadingScene"]:
    fail("the screens went %s" % shown)
plays = [json.loads(l) for l in open(sys.argv[1]) if '"scene":"TrainingScene"' in l]
if plays[0]["playState"] != 0 or not any(p["playState"] == 1 and p["leftSecond"] < plays[0]["leftSecond"] for p in plays):
    fail("stage 1's play did not wait for the first touch and then run its clock")
locks = [s["locked"] for s in maps[0]["stages"]]
if len(locks) < 30 or locks[0] or not all(locks[1:]):
    fail("a fresh map should open stage 1 alone: %s" % locks)
if min(m["scroll"] for m in maps) != -150:
    fail("the drag did not move the board 150 down: %s" % sorted({m["scroll"] for m in maps}))
if not cards or cards[0]["stage"] != 1 or len(cards[0]["targets"]) != 3:
    fail("stage 1's card did not open")
print("press-by-name: stage mode: title, map (stage 1 of %d open, dragged 150), stage 1's card, its play"
      " (the clock from %d seconds), map, title" % (len(locks), plays[0]["leftSecond"]))
EOF2

# Versus: the first press starts the ready count; after "GO!" two players press their pads in
# their own rhythms until time is up.
echo "2 press pad1 1" >"$work/versus.txt"
game 400 2 "$work/versus.txt" "$work/versus.jsonl"
go=$(python3 -c "
import json, sys
for line in open(sys.argv[1]):
    d = json.loads(line)
    if d['versusState'] == 1:
        print(d['frame'] + 1); break
" "$work/versus.jsonl")
awk -v go="$go" 'BEGIN { for (f = go; f < go + 3540; ++f) {
  if ((f - go) % 37 == 0) print f, "press pad1 1"
  if ((f - go) % 53 == 11) print f, "press pad2 2" } }' >>"$work/versus.txt"
game $((go + 3700)) 2 "$work/versus.txt" "$work/versus.jsonl"
coins_eaten() { # DUMP NAME: every point scored is a coin of that value leaving the field that frame
  python3 - "$@" <<'EOF'
import json, sys
prev = None
eaten = {}
for line in open(sys.argv[1]):
    d = json.loads(line)
    if prev and prev["versusState"] == 1 and d["versusState"] == 1:
        here = {(c["x"], c["y"]) for c in d["coins"]}
        before = {(c["x"], c["y"]) for c in prev["coins"]}
        gone = sorted(c["value"] for c in prev["coins"] if (c["x"], c["y"]) not in here)
        gains = {p["slot"]: p["score"] - q["score"] for p, q in zip(d["players"], prev["players"]) if p["joined"]}
        rose = sorted(g for g in gains.values() if g)
        # A coin may come (worth 1, in a free cell) and be eaten in the same frame: the bird that
        # scored it stands at that cell, and no dump ever showed the coin.
        for p in d["players"]:
            g = gains.get(p["slot"], 0)
            if g == 1 and rose.count(1) > gone.count(1) and any(
                    (x, y) not in before and abs(p["x"] - x) < 70 and abs(p["y"] - y) < 70
                    for x in (80, 240, 400, 560) for y in range(110, 1000, 80)):
                rose.remove(1)
        if rose != gone:
            sys.exit("frame %d: scores rose by %s, coins worth %s left the field" % (d["frame"], gains, gone))
        for slot, gain in gains.items():
            eaten[slot] = eaten.get(slot, 0) + (gain > 0)
    if d["versusState"] == 4 and prev["versusState"] == 1:
        final = d
    prev = d
scores = {p["slot"]: p["score"] for p in final["players"] if p["joined"]}
print("press-by-name: %s: scores %s equal the coins each bird ate (%s coins)" % (sys.argv[2],
      ", ".join("%d" % scores[s] for s in sorted(scores)), ", ".join("%d" % eaten.get(s, 0) for s in sorted(scores))))
EOF
}
coins_eaten "$work/versus.jsonl" "pads pressed by name"

# The bot's match: it presses the pads it finds by name when a bird can reach a coin or a higher row.
rm -rf "$work/save"
"$build/tweebloom" --headless --frames 3900 --seed "$seed" --start 2 --bot --save "$work/save" --strict-assets \
  --dump "$work/bot.jsonl" --dump-every 1 2>"$work/err" >/dev/null || {
  grep '^tweebloom:' "$work/err" >&2
  exit 1
}
coins_eaten "$work/bot.jsonl" "the bot's match"
