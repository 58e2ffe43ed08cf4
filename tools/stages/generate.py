#!/usr/bin/env python3
"""Writes stage mode's content: Resources/data/Stage_NNNN.xml, one file a stage, and the stages'
set pieces, Resources/data/Stair_Patten_0004.xml.

    tools/stages/generate.py [--out Resources/data]

The map has six groups of six stages; the last stage of the second, fourth and sixth group is a
boss stage (the monkey's prototype machine, the hippo, the dragon). Every stage has its own rules
(who plays, abilities, rival birds, clock, height, the rates of its random floors, special
stretches and wall columns), its own finish (a height, a time, eaten drops or a beaten boss) and
three targets that ask for different things: speed, coins, beating birds, a clean climb (few
double jumps or jumps: the bird has one hit point in stage mode, so a clean climb is the only
kind), shape changes, springs, flying. The numbers follow a difficulty that rises with the stage
number; the texts are written here in English and Japanese. Choices left to chance (the floors of
the set pieces, which candidates share a floor) come from a fixed seed.

Every set piece is checked with the endless climb's climbing rule before it is written (see
tools/patterns/generate.py). The global data file is hand-written: the script fails when its
stage count, pattern count or groups do not match what it writes.
"""

import argparse
import importlib.util
import math
import os
import random
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("patterns", os.path.join(HERE, "..", "patterns", "generate.py"))
P = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(P)
Row, Pattern = P.Row, P.Pattern

SET_PIECE_FILE = 4  # Stair_Patten_0004.xml; files 1-3 are hand-written

# --- set pieces --------------------------------------------------------------------------
# Rows bottom to top: (cells, items, separators, kind, side, values, speeds). Stage rows read an item
# code per column: 1 a coin from the stage's item table, 2 a jelly, 3 a balloon, 5 a star coin
# (the value digit: how often it comes back), B a bomb, b a banana peel.


def row(cells, items="0000", seps="nnn", kind="-", side="", values="0000", speeds=(0, 0, 0, 0)):
    return Row(cells, seps, kind, side, items, values, speeds)


def piece(pid, comment, rows, engage=False, lock=-1, goal=None):
    p = Pattern(pid, 0, rows, engage=engage)
    p.comment = comment
    p.lock = lock
    n = len(rows)
    top = rows[-1]
    goal = goal or (n - 1, next(c for c in range(4) if top.landable(c)))
    if not P.climbable(p, goal):
        raise SystemExit("set piece %s cannot be climbed" % pid)
    return p


def xml_of(p):
    text = p.xml()
    if p.lock >= 0:
        text = text.replace("        <Line>", "        <LockId>%d</LockId>\n        <Line>" % p.lock, 1)
    return text


SET_PIECES = {
    "meadow": [
        piece("st_coin_steps", "a staircase of star coins", [
            row("0000"), row("0h0h", "5050"), row("h0h0", "0505"), row("0000", "1111"),
            row("0hh0", "5005"), row("00h0"), row("0000", "0550")]),
        piece("st_spring_hop", "springs that skip the gaps", [
            row("0000"), row("J00J"), row("0h0h", "0101"), row("h0J0"), row("00h0", "5000"), row("0000")]),
        piece("st_cloud_ladder", "a zigzag ladder with coins at its turns", [
            row("0000"), row("0h00", "5000"), row("00h0", "0005"), row("0h00", "5000"),
            row("00h0", "0005"), row("0000", "0110")]),
    ],
    "woods": [
        piece("st_fan_lift", "fans that lift the bird between plain clouds", [
            row("0000"), row("0U00"), row("0000", "0050"), row("00U0"), row("0000", "5000"), row("0h00")]),
        piece("st_wall_maze", "columns that leave one way open", [
            row("0000"), row("0000", seps="Ynn"), row("0h00", "0010", seps="nnY"), row("0000", seps="nYn"),
            row("00h0", "5000"), row("0000", "0005", seps="Ynn"), row("0000")]),
        piece("st_drift_bridge", "a drifting cloud between two wide rows", [
            row("0000"), row("00h0", "1000"), row("hmhh", kind="+", speeds=(0, 1, 0, 0)),
            row("0000", "0550"), row("0h00")]),
    ],
    "jelly": [
        piece("st_jelly_bridge", "jellies to hop over", [
            row("0000"), row("0000", "0200"), row("0h00", "1000"), row("0000", "0020"),
            row("00h0", "2000"), row("0000", "0505")]),
        piece("st_balloon_garden", "balloons under the clouds", [
            row("0000"), row("0000", "3003"), row("0hh0", "5005"), row("0000", "0330"),
            row("h00h"), row("0000", "1001")]),
        piece("st_candy_coins", "star coins that come back", [
            row("0000"), row("0h0h", "5000", values="2000"), row("h0h0", "0050", values="0020"),
            row("0000"), row("00h0", "5500", values="3300"), row("0000")]),
    ],
    "stone": [
        piece("st_stone_stairs", "stones to go around, not through", [
            row("0000"), row("0T00"), row("000h", "5000"), row("00T0"), row("h000", "0005"),
            row("T000"), row("0000", "0110")]),
        piece("st_melt_run", "clouds that melt under the bird", [
            row("0000"), row("0EE0"), row("E00E", "0110"), row("0EE0"), row("0000", "5005")]),
        piece("st_stone_roof", "a roof of stones with one way up", [
            row("0000"), row("0000", "1001"), row("TT0T"), row("0000", "0050"), row("T0TT"), row("0000")]),
    ],
    "storm": [
        piece("st_gate_run", "gates to slip between", [
            row("0000"), row("0Q00"), row("0000", "0005"), row("00O0"), row("0000", "5000"), row("0hh0")]),
        piece("st_side_wind", "side winds across open rows", [
            row("0000"), row("0h00", side="R"), row("0000", "0110"), row("00h0", side="L"),
            row("0000", "5005", seps="nLn"), row("0000")]),
        piece("st_sky_coins", "a high coin field for flyers", [
            row("0000"), row("hh00", "0055"), row("0000"), row("00hh", "5500"), row("0000", "0110"),
            row("h00h", "0550")]),
    ],
    "volcano": [
        piece("st_magma_steps", "magma stones between the clouds", [
            row("0000"), row("0M00"), row("000h", "0100"), row("00M0"), row("h000", "0005"),
            row("M000"), row("0000")]),
        piece("st_bomb_alley", "bombs and banana peels on the way", [
            row("0000"), row("0000", "0B00"), row("0h00", "1000"), row("0000", "00b0"),
            row("00h0", "B000"), row("0000", "0505")]),
        piece("st_ember_run", "melting clouds over magma", [
            row("0000"), row("0EE0"), row("M00M"), row("0000", "0550"), row("E00E"), row("0000")]),
    ],
}


# Every stage starts on a whole row of clouds: the bird waits just above floor 1 for the first touch.
START_PIECE = piece("st_start", "the first floor: a whole row of clouds to land on", [row("0000")])


def boss_arena(pid, comment, middle, items, lock=-1, colour=False):
    """One screen of the fight: it starts on the first row; the boss aims at the clouds of its
    attack groups (floor index counted from the top, column 0-3)."""
    rows = [row("SSSS" if colour else "0000"), row("0000", "1001")]
    for k, cells in enumerate(middle):
        rows.append(row(cells, items[k % len(items)]))
    rows.append(row("SSSS" if colour else "0000"))
    p = piece(pid, comment, rows, engage=True, lock=lock)
    n = len(rows)
    groups = []
    for g in range(3):
        group = []
        for k in range(3):
            r = 2 + (g * 3 + k * 2) % (n - 3)
            c = (g + k * 3) % 4
            if rows[r].landable(c):
                group.append((n - 1 - r, c))
        if group:
            groups.append(group)
    p.boss_targets = groups
    return p


ARENAS = {
    "proto": [boss_arena("st_proto_arena_%d" % (k + 1), "the machine's screen %d" % (k + 1),
                         [["0000", "0h0h", "h0h0", "0000", "0h00", "0000"],
                          ["0000", "0hh0", "h00h", "0000", "00h0", "0000"],
                          ["0T0T", "0000", "T0T0", "0000", "h000", "0000"]][k], ["0000", "5005"], lock=k)
             for k in range(3)],
    "kaba": [boss_arena("st_kaba_arena", "the hippo's charge: wide rows, jellies that hold",
                        ["0000", "0000", "0hh0", "0000", "0000"], ["0000", "2002", "5005"])],
    "dragon": [boss_arena("st_dragon_nest_%d" % (k + 1), "the dragon's nest %d: rest clouds that strike the dragon" % (k + 1),
                          [["0000", "0E0E", "0000"], ["0000", "E00E", "0000"], ["0MM0", "0000", "0000"],
                           ["0000", "SSSS", "0000", "SSSS", "0000"]][k], ["0000", "0550"], lock=k, colour=True)
               for k in range(4)],
}


# --- stages ------------------------------------------------------------------------------
GROUPS = [
    ("meadow", "stage_group_bg_1.png", ["hills_w1.png", "sky_w1.png"]),
    ("woods", "stage_group_bg_2.png", ["trees_w1.png", "trees_w2.png"]),
    ("jelly", "stage_group_bg_3.png", ["sky_w3.png", "hills_w3.png"]),
    ("stone", "stage_group_bg_4.png", ["hills_w2.png", "sky_w2.png"]),
    ("storm", "stage_group_bg_5.png", ["trees_w2_a.png", "sky_w2.png"]),
    ("volcano", "stage_group_bg_6.png", ["volcano_w2.png", "sky_w3.png"]),
]
BOSS_BACKGROUND = {"proto": "boss_w1.png", "kaba": "boss_w2.png", "dragon": "boss_w3.png"}
BOSS = {"proto": ("BOSS_MONKEY_PROTOTYPE_1", 3, ("the monkey machine", "おさるマシーン")),
        "kaba": ("BOSS_KABA", 8, ("the hippo", "カバ")),
        "dragon": ("BOSS_DRAGON", 10, ("the dragon", "ドラゴン"))}

# One line per stage: title and comment in both languages, then what makes the stage its own.
#   rules: play (1P or BOTH), skills, npc (count, hp, attack, avatar), fly, double
#   finish: floor (default), ("time", seconds), ("item", id, count), boss
#   targets: three of speed, coins, allcoins, birds, clean, jumps, springs, fly, morph, slim, fat,
#            reach, boss, moons
STAGES = [
    # Meadow: the basics.
    dict(title=("First Hops", "はじめのジャンプ"),
         comment=("Tap to jump from cloud to cloud. Climb to the top!", "タップでジャンプ！雲から雲へ、てっぺんまでのぼろう。"),
         floors=24, targets=["speed", "coins", "jumps"], double=0),
    dict(piece="st_coin_steps", title=("Coin Meadow", "コインの草原"),
         comment=("Shiny coins float over the clouds. Eat as many as you can.", "雲の上にコインがいっぱい。たくさん食べよう。"),
         floors=28, coin=0.45, targets=["coins", "speed", "jumps"], double=0),
    dict(piece="st_spring_hop", title=("Spring Fever", "バネでびよーん"),
         comment=("Red springs bounce you up high. Ride them to the top.", "赤いバネで高くとぼう。"),
         floors=32, spring=0.12, targets=["springs", "speed", "coins"]),
    dict(title=("Double Jump", "二段ジャンプ"),
         comment=("Tap again in the air to jump twice. Mind the wide gaps!", "空中でもう一度タップで二段ジャンプ。すき間に注意！"),
         floors=34, cloud=0.5, targets=["speed", "clean", "coins"]),
    dict(title=("Rest Stop", "ひと休み"),
         comment=("Colour clouds stop the clock. Catch your breath, then go on!", "色の雲で時計が止まるよ。ひと息ついたら出発！"),
         floors=36, rest=7, targets=["speed", "coins", "clean"]),
    dict(title=("Moon Drops", "月のしずく"),
         comment=("Collect the moon drops hidden in the clouds to clear the stage.", "雲にかくれた月のしずくを集めればクリア。"),
         floors=40, finish=("item", "coin_type_moon", 5), moon=0.16, targets=["speed", "coins", "jumps"]),
    # Woods: fans, moving clouds, walls, rivals and the monkey's machine.
    dict(piece="st_fan_lift", title=("Breezy Woods", "そよ風の森"),
         comment=("Fans blow you up and sideways. Let the wind help you.", "扇風機の風が上へ横へ。風にのろう。"),
         floors=36, vfan=0.08, hfan=0.06, targets=["speed", "coins", "clean"]),
    dict(piece="st_drift_bridge", title=("Drifting Clouds", "ただよう雲"),
         comment=("Blue clouds drift left and right. Time your jump!", "青い雲は左右に動くよ。タイミングよくジャンプ！"),
         floors=38, move=0.12, targets=["speed", "jumps", "coins"]),
    dict(piece="st_wall_maze", title=("Wall Garden", "かべの庭"),
         comment=("Walls stand in the way. Look for the open column.", "かべが道をふさぐよ。あいている列をさがそう。"),
         floors=40, wall=0.12, wallsets=2, targets=["coins", "speed", "clean"]),
    dict(title=("Rival Birds", "ライバル鳥"),
         comment=("Other birds are after your coins. Bump them off the clouds!", "ほかの鳥がコインをねらってる。体当たりでやっつけよう！"),
         floors=40, npc=(3, 1, 0, 100302), targets=["birds", "coins", "speed"]),
    dict(title=("One Minute Dash", "1分間ダッシュ"),
         comment=("Keep climbing for one minute. How high can you get?", "1分間のぼり続けよう。どこまで行ける？"),
         floors=80, finish=("time", 60), time=60, targets=["reach", "coins", "clean"]),
    dict(title=("Monkey Machine", "おさるマシーン"),
         comment=("The monkey's new machine guards the treetops. Knock it out!", "おさるの新型マシーンが木の上で待ってる。やっつけよう！"),
         floors=44, boss="proto", npc=(2, 1, 0, 100302), targets=["boss", "speed", "coins"]),
    # Jelly: jellies, balloons, bubbles, and changing shape.
    dict(piece="st_jelly_bridge", title=("Jelly Steps", "ゼリーの階段"),
         comment=("Wobbly jellies sit on the clouds. Hop over them.", "ぷるぷるゼリーが雲の上に。とびこえよう。"),
         floors=40, jelly=0.08, targets=["speed", "coins", "clean"]),
    dict(title=("Round and Slim", "まんまる・ほっそり"),
         comment=("Tap the left side to grow round, the right side to slim down.", "左をタップでまんまる、右をタップでほっそり。"),
         floors=38, play="BOTH", targets=["morph", "speed", "coins"]),
    dict(piece="st_balloon_garden", title=("Balloon Garden", "風船の庭"),
         comment=("Balloons float up under the clouds. Knock them into walls for coins.", "風船が雲の下にふわふわ。かべにぶつけるとコインが出るよ。"),
         floors=42, balloon=0.08, wall=0.08, targets=["coins", "speed", "jumps"]),
    dict(title=("Bubble Trouble", "あわあわ注意"),
         comment=("Bubbles catch you and hold you still. Steer clear of them!", "あわにつかまると動けないよ。よけていこう！"),
         floors=42, balloon=0.12, targets=["speed", "clean", "coins"]),
    dict(piece="st_candy_coins", title=("Slim Sprint", "ほっそりスプリント"),
         comment=("A slim bird is light and quick. Finish the climb slim.", "ほっそり鳥はかるくてすばやい。ほっそりのままゴールしよう。"),
         floors=44, play="BOTH", jelly=0.05, targets=["slim", "speed", "coins"]),
    dict(title=("Heavy Landing", "ずっしり着地"),
         comment=("A round bird crashes through plain clouds. Land with care.", "まんまる鳥はドスンと雲をこわすよ。気をつけて着地しよう。"),
         floors=44, play="BOTH", rest=8, targets=["fat", "coins", "speed"]),
    # Stone peaks: stones, melting clouds, rivals that hit back, and the hippo.
    dict(piece="st_stone_stairs", title=("Stone Steps", "石の階段"),
         comment=("Grey stones block you from below. Jump around them.", "灰色の石は下からはぬけられない。よけてジャンプ！"),
         floors=44, spring=0.05, targets=["speed", "coins", "clean"]),
    dict(piece="st_melt_run", title=("Melting Clouds", "とける雲"),
         comment=("Dashed clouds melt under your feet. Keep moving!", "点線の雲は足もとでとけちゃう。止まらずに進もう！"),
         floors=46, cloud=0.55, targets=["speed", "jumps", "coins"]),
    dict(piece="st_stone_roof", title=("Rock Breaker", "いわ割り"),
         comment=("Today you can break stones. Smash your way up!", "今日は石をこわせるよ。くだいて進もう！"),
         floors=48, skills=["ROGUE_ITME_BREAK_STONES"], targets=["speed", "coins", "clean"]),
    dict(title=("Sun Stones", "太陽の石"),
         comment=("Find the sun drops hidden among the peaks.", "山のあいだにかくれた太陽のしずくをさがそう。"),
         floors=56, finish=("item", "coin_type_sun", 4), sun=0.14, targets=["speed", "coins", "jumps"]),
    dict(title=("Peak Rivals", "山頂のライバル"),
         comment=("These rivals hit back. Knock them out with your upper fist!", "このライバルはやり返してくる。アッパーでやっつけよう！"),
         floors=48, npc=(4, 2, 1, 100303), skills=["ROGUE_ITME_UPPER_FIST"], targets=["birds", "speed", "coins"]),
    dict(title=("Hippo Rumble", "カバの大暴れ"),
         comment=("A giant hippo charges across the peaks. Beat it before it sweeps you away!", "巨大なカバが山をかけぬける。ふきとばされる前にたおそう！"),
         floors=52, boss="kaba", targets=["boss", "speed", "coins"]),
    # Storm sky: gates, winds, flying, and the storm's rivals.
    dict(piece="st_gate_run", title=("Gusty Gates", "突風のゲート"),
         comment=("Gates turn and winds push. Slip through at the right time.", "ゲートが回り、風がおす。タイミングよくすりぬけよう。"),
         floors=48, hfan=0.1, vfan=0.06, targets=["speed", "coins", "clean"]),
    dict(piece="st_sky_coins", title=("Sky Flyer", "空とぶ鳥"),
         comment=("Hold your finger down to fly. Stay up as long as you can!", "指をはなさずにいると空をとべるよ。長くとんでいよう！"),
         floors=56, fly=1, cloud=0.45, targets=["fly", "coins", "speed"]),
    dict(piece="st_side_wind", title=("Thunderhead", "かみなり雲"),
         comment=("Halfway up the storm breaks loose: walls, winds and moving clouds.", "とちゅうから嵐が本気に。かべに風に動く雲！"),
         floors=56, special=True, targets=["speed", "coins", "jumps"]),
    dict(title=("Frozen Flock", "こおった群れ"),
         comment=("Your icy air freezes rivals nearby. Beat the whole flock.", "まわりのライバルをこおらせる冷たい風。群れをぜんぶたおそう。"),
         floors=52, npc=(5, 2, 0, 100304), skills=["ROGUE_ITME_YUKIHIME", "ROGUE_ITME_SLASH"], targets=["birds", "speed", "coins"]),
    dict(title=("Split Decision", "ぶんしん"),
         comment=("Strike a rival and it splits in two. Then beat every copy!", "ライバルをたたくと二つにわかれる。ぜんぶたおそう！"),
         floors=52, npc=(3, 2, 1, 100305), skills=["ROGUE_ITME_SPLITER"], targets=["birds", "coins", "speed"]),
    dict(title=("Storm Survival", "嵐をこえて"),
         comment=("Hold out for ninety seconds in the wildest storm yet.", "これまでで一番の嵐の中、90秒がんばろう。"),
         floors=120, finish=("time", 90), time=90, wall=0.14, move=0.12, hfan=0.1, targets=["reach", "coins", "clean"]),
    # Volcano: magma, bombs, the golden touch and the dragon.
    dict(piece="st_magma_steps", title=("Lava Steps", "溶岩の階段"),
         comment=("Magma stones burn. Never land on the glowing ones!", "マグマの石はあつい！光る石にはのらないで。"),
         floors=52, targets=["speed", "coins", "clean"]),
    dict(piece="st_bomb_alley", title=("Bomb Alley", "ばくだん通り"),
         comment=("Bombs and banana peels lie on the clouds. Watch every step.", "雲の上にばくだんとバナナの皮。足もとに注意！"),
         floors=54, jelly=0.05, targets=["speed", "jumps", "coins"]),
    dict(title=("Golden Touch", "黄金の手"),
         comment=("Every rival you hit drops star coins. Collect them all!", "ライバルをたたくとスターコインが出る。ぜんぶ集めよう！"),
         floors=54, npc=(3, 3, 1, 100306), skills=["ROGUE_ITME_GOLD_FINGER"], targets=["allcoins", "birds", "speed"]),
    dict(piece="st_ember_run", title=("Ember Rush", "火の粉ラッシュ"),
         comment=("The clock runs fast here. Climb like the wind!", "ここは時間がきびしいよ。風のようにのぼれ！"),
         floors=60, pace=0.85, targets=["speed", "clean", "coins"]),
    dict(title=("Last Climb", "さいごの登り"),
         comment=("Everything you have learned, all at once. The dragon waits above.", "これまでのすべてがここに。上でドラゴンが待っている。"),
         floors=64, npc=(3, 3, 1, 100307), special=True, targets=["speed", "birds", "coins"]),
    dict(title=("Dragon's Peak", "ドラゴンの頂"),
         comment=("The dragon guards the top of the world. Land on the colour clouds to face it!", "世界のてっぺんをドラゴンが守る。色の雲にのって立ち向かえ！"),
         floors=60, boss="dragon", rest=9, targets=["boss", "speed", "coins"]),
]

# Target descriptions: (English, Japanese), with the number where the target has one.
TEXTS = {
    "speed": ("Clear within %d seconds", "%d秒以内にクリア"),
    "coins": ("Eat %d star coins", "スターコインを%dこ食べる"),
    "allcoins": ("Eat every star coin", "スターコインをぜんぶ食べる"),
    "birds": ("Beat every rival bird", "ライバル鳥をぜんぶたおす"),
    "clean": ("Use %d double jumps or fewer", "二段ジャンプ%d回以内でクリア"),
    "jumps": ("Clear in %d jumps or fewer", "ジャンプ%d回以内でクリア"),
    "springs": ("Bounce on %d springs", "バネで%d回とぶ"),
    "fly": ("Fly for %d seconds", "%d秒とぶ"),
    "morph": ("Change shape %d times", "%d回へんしんする"),
    "slim": ("Finish slim", "ほっそりでゴール"),
    "fat": ("Finish round", "まんまるでゴール"),
    "reach": ("Reach floor %d", "%d階までのぼる"),
    "boss": ("Beat %s", "%sをたおす"),
}


class Stage:
    def __init__(self, number, group, spec, rng):
        self.n, self.group, self.s, self.rng = number, group, spec, rng
        # 0 at the first stage, 1 at the last.
        self.d = (number - 1) / (len(STAGES) - 1)

    def rules(self):
        s, d = self.s, self.d
        r = {}
        r["floors"] = s["floors"]
        r["cloud"] = s.get("cloud", round(0.72 - 0.22 * d, 2))
        r["colour"] = 0.06 if s.get("rest") or s.get("boss") == "dragon" else 0.03
        r["rest"] = s.get("rest", 0)
        pace = s.get("pace", 1.0)
        if "time" in s:
            r["time"] = s["time"]
        else:
            # Seconds a floor: generous at first, tighter at the end (but with room for a detour
            # around a dead end); a boss fight adds its own.
            r["time"] = int(math.ceil(r["floors"] * (2.6 - 0.7 * d) * pace / 5.0) * 5)
            if s.get("boss"):
                r["time"] += 60
        hazard = 0.02 + 0.05 * d
        r["wall"] = s.get("wall", round(hazard if self.group >= 1 else 0, 3))
        r["move"] = s.get("move", round(0.03 + 0.05 * d if self.group >= 1 else 0, 3))
        r["spring"] = s.get("spring", 0.03)
        r["vfan"] = s.get("vfan", round(0.02 + 0.03 * d if self.group >= 1 else 0, 3))
        r["vfanup"] = 0.7
        r["hfan"] = s.get("hfan", round(0.02 + 0.04 * d if self.group >= 3 else 0, 3))
        r["hfanright"] = 0.5
        r["jelly"] = s.get("jelly", round(0.02 + 0.02 * d if self.group >= 2 else 0, 3))
        r["balloon"] = s.get("balloon", round(0.02 if self.group >= 2 else 0, 3))
        r["thunder"] = round(0.02 * d, 3) if self.group >= 4 else 0
        r["star"] = s.get("coin", round(0.32 - 0.06 * d, 2))
        return r

    def targets(self, rules):
        out = []
        floors, time = rules["floors"], rules["time"]
        coins = self.expected_coins(rules)
        for kind in self.s["targets"]:
            if kind == "speed":
                fight = 45 if self.s.get("boss") else 0
                par = int(round((floors * (1.45 - 0.35 * self.d) * self.s.get("pace", 1.0) + fight) / 5.0) * 5)
                par = min(par, time - 10)
                out.append(("SCORE_TYPE_TOTAL_TIME", 20, time, par, max(10, int(par * 0.6)), 0.5, [kind, par]))
            elif kind == "coins":
                goal = max(5, int(coins * (0.45 + 0.15 * self.d)))
                out.append(("SCORE_TYPE_ITEM_EAT_COUNT", 20, 0, goal, int(coins * 0.9) + 1, 0.5, [kind, goal], ["coin_type_star"]))
            elif kind == "allcoins":
                out.append(("SCORE_TYPE_ITEM_EAT_COUNT", 30, 0, "FLT_MAX", "FLT_MAX", 0, [kind], ["coin_type_star"]))
            elif kind == "birds":
                count = self.s["npc"][0]
                out.append(("SCORE_TYPE_NPC_NUMBER", 25, count, 0, 0, 3, [kind]))
            elif kind == "clean":
                limit = max(3, int(floors / (5 + 3 * self.d)))
                out.append(("SCORE_TYPE_SEC_JUMP_COUNT", 20, limit * 3, limit, 0, 0.5, [kind, limit]))
            elif kind == "jumps":
                limit = int(floors * (1.3 - 0.2 * self.d))
                out.append(("SCORE_TYPE_JUMP_COUNT", 20, floors * 2, limit, floors, 0.25, [kind, limit]))
            elif kind == "springs":
                goal = max(3, int(floors * rules["spring"] * 2))
                out.append(("SCORE_TYPE_SPRING_JUMP_COUNT", 20, 0, goal, goal * 2, 1, [kind, goal]))
            elif kind == "fly":
                goal = 15
                out.append(("SCORE_TYPE_FLYING_TIME", 20, 0, goal, 40, 0.5, [kind, goal]))
            elif kind == "morph":
                goal = 8
                out.append(("SCORE_TYPE_MORPH_COUNT", 20, 0, goal, 20, 1, [kind, goal]))
            elif kind == "slim":
                out.append(("SCORE_TYPE_SLIM_CLEAR", 25, None, 0, None, None, [kind]))
            elif kind == "fat":
                out.append(("SCORE_TYPE_FAT_CLEAR", 25, None, 0, None, None, [kind]))
            elif kind == "reach":
                goal = int(time * 0.6)
                out.append(("SCORE_TYPE_REACH_FLOOR", 25, None, goal, None, None, [kind, goal]))
            elif kind == "boss":
                bid, hp, names = BOSS[self.s["boss"]]
                out.append(("SCORE_TYPE_BOSS_DEFEAT", 30, 0, 1, 1, 10, ["boss", names], ["@boss"]))
            else:
                raise SystemExit("stage %d: unknown target %s" % (self.n, kind))
        if len(out) != 3 or len({t[0] for t in out}) != 3:
            raise SystemExit("stage %d needs three targets of different kinds" % self.n)
        return out

    def expected_coins(self, rules):
        # Clouds of a random floor (one to three), the floors that may hold a coin (not the first
        # few, not the top two, not the rest floors), the share of the item draw that is a star.
        clouds = min(3.0, max(1.0, 4 * rules["cloud"]))
        floors = rules["floors"] - 6
        if rules["rest"]:
            floors -= floors // (rules["rest"] + 1)
        return floors * clouds * rules["star"] * (1 - rules["move"])

    def description(self, text, lang):
        kind = text[0]
        template = TEXTS[kind][lang]
        if kind == "boss":
            return template % text[1][lang]
        return template % tuple(text[1:]) if "%" in template else template

    def placements(self, rules):
        """The set pieces: at about a quarter, a half and three quarters of the height, the
        group's pieces share the floors (two candidates where they can)."""
        pieces = [p.pid for p in SET_PIECES[GROUPS[self.group][0]]]
        top = rules["floors"] if self.s.get("finish", ("floor",))[0] != "time" else 60
        out = []
        for k, share in enumerate((0.25, 0.5, 0.75)):
            floor = int(top * share) + self.rng.randint(-2, 2)
            count = 2 if k == 1 else 1
            out.append((floor, self.rng.sample(pieces, count)))
        # The stage's own piece, where it has one, is what the middle of the climb is about.
        if self.s.get("piece"):
            out[1] = (out[1][0], [self.s["piece"]])
        return out

    def xml(self):
        s, r = self.s, self.rules()
        targets = self.targets(r)
        L = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Stage %d, group %d (%s). Written by tools/stages/generate.py; edit the script, not this file. -->"
             % (self.n, self.group + 1, GROUPS[self.group][0]), "<Stage>"]
        add = lambda tag, value, ind=1: L.append("    " * ind + "<%s>%s</%s>" % (tag, value, tag))
        add("DefaultPlayer", s.get("play", "1P"))
        if "npc" in s:
            count, hp, attack, avatar = s["npc"]
            add("NPCNumber", count)
            add("NPCHP", hp)
            add("NPCAttack", attack)
            add("NPCAvatar", avatar)
        if s.get("skills"):
            L.append("    <TrainingSkill>")
            for skill in s["skills"]:
                add("Item", skill, 2)
            L.append("    </TrainingSkill>")
        add("BaseScore", 1000 + 100 * self.n)
        add("TimeLimit", r["time"])
        add("TotalFloor", r["floors"])
        add("CloudRateByFloor", r["cloud"])
        add("ColorCloudRate", r["colour"])
        add("RestFloorGap", r["rest"])
        for tag, key in (("WallRate", "wall"), ("ThunderCloudRate", "thunder"), ("MoveCloudRate", "move"),
                         ("VFanRate", "vfan"), ("VFanUPRate", "vfanup"), ("HFanRate", "hfan"),
                         ("HFanRightRate", "hfanright"), ("JellyRate", "jelly"), ("BalloonRate", "balloon"),
                         ("SpringCloudRate", "spring")):
            add(tag, r[key])
        add("CanFly", s.get("fly", 0))
        add("CanDoubleJump", s.get("double", 1))
        for tag, text in (("Title", s["title"]), ("Comment", s["comment"])):
            L.append("    <%s>" % tag)
            add("ENG", text[0], 2)
            add("JPN", text[1], 2)
            L.append("    </%s>" % tag)

        boss = s.get("boss")
        locks = []
        if boss:
            bid, hp, _ = BOSS[boss]
            arenas = ARENAS[boss]
            first = r["floors"] - 4 - sum(len(a.rows) for a in arenas)
            floor = first
            for a in arenas:
                locks.append((floor, a))
                floor += len(a.rows)
            for floor, a in locks:
                L += ["    <ScreenLock>", "        <LockFloor>%d</LockFloor>" % (floor + 1),
                      "        <UnlockType>1</UnlockType>", "        <UnlockValue>0</UnlockValue>", "    </ScreenLock>"]
        # The loader puts the backgrounds in reverse order and play shows the first: the last one
        # written here is the one shown.
        own = GROUPS[self.group][2]
        main, second = (BOSS_BACKGROUND[boss], own[0]) if boss else (own[0], own[1])
        for bg in (second, main):
            L += ["    <BackGround>", "        <BgUrl>%s</BgUrl>" % bg, "        <MaskUrl>null</MaskUrl>",
                  "        <BgmUrl>null.mp3</BgmUrl>", "    </BackGround>"]
        if boss:
            L += ["    <Boss>", "        <Id>%s</Id>" % bid, "        <Hp>%d</Hp>" % hp,
                  "        <AppearAt>%d</AppearAt>" % (locks[0][0] + 1), "    </Boss>"]
        if s.get("special"):
            middle = r["floors"] // 2
            L += ["    <SpecialRate>", "        <TriggerFloor>%d</TriggerFloor>" % middle]
            wild = dict(cloud=max(0.4, r["cloud"] - 0.1), colour=r["colour"], wall=r["wall"] + 0.08,
                        spring=r["spring"], move=r["move"] + 0.08, thunder=r["thunder"] + 0.02,
                        vfan=r["vfan"] + 0.03, vfanup=0.5, hfan=r["hfan"] + 0.08, hfanright=0.3,
                        jelly=r["jelly"], balloon=r["balloon"] + 0.03)
            for tag, key in (("CloudRateByFloor", "cloud"), ("ColorCloudRate", "colour"), ("WallRate", "wall"),
                             ("SpringCloudRate", "spring"), ("MoveCloudRate", "move"),
                             ("ThunderCloudRate", "thunder"), ("VFanRate", "vfan"), ("VFanUPRate", "vfanup"),
                             ("HFanRate", "hfan"), ("HFanRightRate", "hfanright"), ("JellyRate", "jelly"),
                             ("BalloonRate", "balloon")):
                add(tag, round(min(1.0, wild[key]), 3), 2)
            L.append("    </SpecialRate>")

        finish = s.get("finish", ("floor",))
        L.append("    <Finish>")
        if boss:
            add("Type", "FINISH_TYPE_NPC_COUNT", 2)
            add("TargetId", BOSS[boss][0], 2)
            add("Line", 1, 2)
        elif finish[0] == "time":
            add("Type", "FINISH_TYPE_TIME_COUNT", 2)
            add("Line", finish[1], 2)
        elif finish[0] == "item":
            add("Type", "FINISH_TYPE_ITEM_COUNT", 2)
            add("TargetId", finish[1], 2)
            add("Line", finish[2], 2)
        else:
            add("Type", "FINISH_TYPE_FLOOR_COUNT", 2)
            add("Line", r["floors"], 2)
        L.append("    </Finish>")

        for k in range(s.get("wallsets", 0)):
            start = 8 + 12 * k
            L += ["    <WallSet>", "        <Column>%d</Column>" % (1 + 2 * (k % 2)),
                  "        <StartLine>%d</StartLine>" % start, "        <EndLine>%d</EndLine>" % (start + 5),
                  "    </WallSet>"]

        items = [("gold01", r["star"], "coin_type_star")]
        if s.get("moon"):
            items.append(("drop02", s["moon"], "coin_type_moon"))
        if s.get("sun"):
            items.append(("drop03", s["sun"], "coin_type_sun"))
        for url, rate, iid in items:
            L += ["    <Item>", "        <ItemUrl>%s</ItemUrl>" % url, "        <Rate>%s</Rate>" % rate,
                  "        <ItemID>%s</ItemID>" % iid, "    </Item>"]

        L += ["    <Patten>", "        <AppearFloor>0</AppearFloor>",
              "        <Candidate>%s</Candidate>" % START_PIECE.pid, "    </Patten>"]
        for floor, candidates in self.placements(r):
            if boss and floor >= locks[0][0] - 8:
                continue
            L += ["    <Patten>", "        <AppearFloor>%d</AppearFloor>" % floor]
            L += ["        <Candidate>%s</Candidate>" % c for c in candidates]
            L.append("    </Patten>")
        for floor, a in locks:
            L += ["    <Patten>", "        <AppearFloor>%d</AppearFloor>" % floor,
                  "        <Candidate>%s</Candidate>" % a.pid, "    </Patten>"]

        for t in targets:
            kind, score, count, star, best, rate, text = t[:7]
            L += ["    <Target>", "        <ScoreType>%s</ScoreType>" % kind, "        <StarScore>%d</StarScore>" % score]
            if count is not None:
                add("CountLine", count, 2)
            add("StarLine", star, 2)
            if best is not None:
                add("BestLine", best, 2)
            if rate is not None:
                add("ScoreRate", rate, 2)
            L.append("        <Description>")
            add("ENG", self.description(text, 0), 3)
            add("JPN", self.description(text, 1), 3)
            L.append("        </Description>")
            for ref in (t[7] if len(t) > 7 else []):
                add("ItemID", locks[0][0] + 1 if ref == "@boss" else ref, 2)
            L.append("    </Target>")
        L.append("</Stage>")
        return "\n".join(L) + "\n"


def check_global(out, stage_count, groups):
    path = os.path.join(out, "Global_Data.xml")
    text = open(path, encoding="utf-8").read()
    problems = []
    num = re.search(r"<StageNum>\s*(\d+)\s*</StageNum>", text)
    if not num or int(num.group(1)) != stage_count:
        problems.append("<StageNum> must be %d" % stage_count)
    pnum = re.search(r"<PattenNum>\s*(\d+)\s*</PattenNum>", text)
    if not pnum or int(pnum.group(1)) < SET_PIECE_FILE:
        problems.append("<PattenNum> must be at least %d" % SET_PIECE_FILE)
    found = re.findall(r"<Group>\s*<Nums>\s*(\d+)\s*</Nums>\s*<Background>\s*([^<\s]+)\s*</Background>\s*</Group>", text)
    if [(int(n), bg) for n, bg in found] != groups:
        problems.append("the <Group> records must be, in order: " + ", ".join("%d x %s" % g for g in groups))
    for p in problems:
        print("%s: %s" % (path, p), file=sys.stderr)
    return not problems


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "Resources", "data"))
    args = ap.parse_args()
    rng = random.Random(20261228)

    per_group = len(STAGES) // len(GROUPS)
    groups = [(per_group, bg) for _, bg, _ in GROUPS]
    if not check_global(args.out, len(STAGES), groups):
        raise SystemExit(1)

    pieces = [START_PIECE] + [p for group in SET_PIECES.values() for p in group] + \
        [a for arenas in ARENAS.values() for a in arenas]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Stage set pieces and boss arenas. Written by tools/stages/generate.py; edit the script, not this file. -->",
             "<Patterns>"] + [xml_of(p) for p in pieces] + ["</Patterns>"]
    write(os.path.join(args.out, "Stair_Patten_%04d.xml" % SET_PIECE_FILE), "\n".join(lines) + "\n")

    for i, spec in enumerate(STAGES):
        stage = Stage(i + 1, i // per_group, spec, rng)
        write(os.path.join(args.out, "Stage_%04d.xml" % (i + 1)), stage.xml())
    print("wrote %d stages in %d groups and %d set pieces" % (len(STAGES), len(GROUPS), len(pieces)))


if __name__ == "__main__":
    main()
