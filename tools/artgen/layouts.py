"""Layout files of effects, bosses, titles, stories and the result overlay, written from small
descriptions: a node list and a few motion kinds per sequence."""

import math
from svg import doc, circle, ellipse, rect, path, poly, group, text, star, gem, coin, heart, puffs, f

HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n'


# --- effect pictures (material/effects/fx_*.png) ---------------------------------------------

def fx_pictures():
    p = {}
    p["fx_star"] = doc(48, 48, star(24, 25, 21, "@sun", 2.5))
    p["fx_ring"] = doc(120, 120, circle(60, 60, 52, "none", 8, 'stroke="@white" opacity="0.9"').replace('stroke="@line" ', "", 1))
    p["fx_ring_gold"] = doc(120, 120, circle(60, 60, 52, "none", 8, 'stroke="@gold"').replace('stroke="@line" ', "", 1))
    p["fx_ring_green"] = doc(120, 120, circle(60, 60, 52, "none", 8, 'stroke="@grass"').replace('stroke="@line" ', "", 1))
    p["fx_ring_red"] = doc(120, 120, circle(60, 60, 52, "none", 8, 'stroke="@red"').replace('stroke="@line" ', "", 1))
    p["fx_puff"] = doc(80, 80, puffs([(28, 44, 20), (48, 34, 24), (56, 52, 18), (36, 56, 16)], "@cloud", "@cloudShade", 2.5))
    p["fx_spark"] = doc(40, 40, poly([(20, 0), (25, 15), (40, 20), (25, 25), (20, 40), (15, 25), (0, 20), (15, 15)], "@white", 2))
    p["fx_heart"] = doc(48, 44, heart(24, 22, 16))
    p["fx_flame1"] = doc(64, 80, path("M32,76 C6,70 8,40 22,26 C22,40 30,42 30,30 C30,16 40,8 40,0 C56,22 62,40 56,56 C52,70 44,76 32,76 Z", "@orange")
                         + path("M32,72 C20,68 20,52 28,44 C30,54 36,52 36,44 C46,52 48,66 32,72 Z", "@sun", 2))
    p["fx_flame2"] = doc(64, 80, path("M32,76 C8,72 4,46 18,30 C20,44 28,44 26,30 C26,18 34,10 32,2 C52,20 62,42 56,58 C52,70 44,76 32,76 Z", "@orange")
                         + path("M32,72 C22,70 18,56 26,46 C30,56 36,54 34,46 C46,54 46,68 32,72 Z", "@sun", 2))
    p["fx_snow"] = doc(48, 48, "".join(group(rect(22, 4, 4, 40, "@skyLight", 2, 1.5), f"rotate({a} 24 24)") for a in (0, 60, 120))
                       + circle(24, 24, 5, "@white", 1.5))
    p["fx_gem"] = doc(48, 48, gem(24, 24, 20))
    p["fx_coin"] = doc(48, 48, coin(24, 24, 20))
    p["fx_coin_side"] = doc(48, 48, ellipse(24, 24, 8, 20, "@gold") + rect(22, 12, 4, 24, "@sun", 2, 0))
    # Coin kinds: face and edge-on pictures per colour, so a coin can turn.
    for name, (face, dark) in COIN_COLOURS.items():
        p[f"fx_coin_{name}"] = doc(48, 48, coin(24, 24, 20, face, dark))
        p[f"fx_coin_{name}_side"] = doc(48, 48, ellipse(24, 24, 8, 20, face) + rect(22, 12, 4, 24, "@white", 2, 0, 'opacity="0.6"'))
    p["fx_coin_big"] = doc(64, 64, coin(32, 32, 28) + star(32, 33, 13, "@sun", 2))
    p["fx_coin_big_side"] = doc(64, 64, ellipse(32, 32, 10, 28, "@gold") + rect(30, 16, 4, 32, "@sun", 2, 0))
    p["fx_shard"] = doc(32, 32, poly([(4, 8), (20, 2), (28, 20), (12, 28)], "@stone", 2.5))
    p["fx_fist"] = doc(72, 64, rect(8, 12, 48, 40, "@gold", 14) + path("M20,12 L20,32 M32,12 L32,32 M44,12 L44,32", "none", 3)
                       + rect(50, 20, 18, 24, "@goldDark", 6, 2.5))
    p["fx_kick"] = doc(72, 64, path("M8,50 Q30,10 64,14", "none", 10, 'stroke="@purpleDark" opacity="0.8"').replace('stroke="@line" ', "", 1)
                       + ellipse(60, 16, 10, 8, "@purple", 2))
    p["fx_slash"] = doc(120, 120, path("M10,100 Q60,10 112,14 Q70,30 10,100 Z", "@white", 3))
    p["fx_bat"] = doc(56, 32, path("M28,16 Q20,0 2,6 Q10,14 6,24 Q18,18 28,28 Q38,18 50,24 Q46,14 54,6 Q36,0 28,16 Z", "@redDark", 2.5))
    p["fx_drop"] = doc(40, 56, path("M20,2 C26,18 36,28 36,38 A16,16 0 0 1 4,38 C4,28 14,18 20,2 Z", "@crystal", 2.5))
    p["fx_pick"] = doc(64, 64, rect(28, 16, 8, 46, "@trunk", 3, 2.5) + path("M6,20 Q32,2 58,20 L54,24 Q32,12 10,24 Z", "@stoneLight", 2.5))
    p["fx_speed"] = doc(640, 400, "".join(rect(x, (x * 37) % 200, 4, 160 + (x * 13) % 120, "@white", 2, 0, 'opacity="0.55"')
                                          for x in range(20, 640, 46)))
    p["fx_aura"] = doc(160, 160, circle(80, 80, 70, "@cloudLemon", 0, 'opacity="0.35"') + circle(80, 80, 46, "@sun", 0, 'opacity="0.3"'))
    # Squeezed round a slot of the confirm dialog (x 1.3, y 0.6): a ring just outside its 260 x 80.
    p["fx_focus"] = doc(210, 150, ellipse(105, 75, 99, 69, "none", 7, 'stroke="@sun" stroke-dasharray="16 10"').replace('stroke="@line" ', "", 1))
    p["fx_ball"] = doc(40, 40, circle(20, 20, 16, "@magma", 2.5) + circle(16, 16, 6, "@lava", 0))
    p["fx_smoke"] = doc(48, 48, circle(24, 24, 18, "@stoneLight", 2.5, 'opacity="0.8"'))
    p["fx_flash"] = doc(96, 96, poly([(48 + (46 if i % 2 == 0 else 20) * math.cos(math.radians(i * 30)),
                                       48 + (46 if i % 2 == 0 else 20) * math.sin(math.radians(i * 30))) for i in range(12)], "@sun"))
    p["fx_box_open"] = doc(80, 80, rect(6, 30, 68, 44, "@purple", 12) + rect(2, 14, 76, 14, "@purpleDark", 6, 3, 'transform="rotate(-18 10 20)"'))
    banners = {"ready": ("READY", "@blue"), "go": ("GO!", "@red"), "timeup": ("TIME UP", "@orange"),
               "gameover": ("GAME OVER", "@purpleDark"), "bosswin": ("BOSS DOWN!", "@red"), "clear": ("CLEAR!", "@grass"),
               "next": ("NEXT", "@orange"), "plus50": ("+50", "@blue"), "plus100": ("+100", "@purple"), "x2": ("x2", "@teal"),
               "win": ("YOU WIN!", "@gold")}
    # The Japanese versions ("_JPN", chosen by the game's language like the title's layout).
    japanese = {"ready": "よーい", "go": "ドン！", "timeup": "タイムアップ", "gameover": "ゲームオーバー",
                "bosswin": "ボス げきは！", "clear": "クリア！", "next": "つぎへ", "win": "かち！"}
    for key, (label, col) in banners.items():
        w = max(160, 34 * len(label) + 60)
        p["fx_txt_" + key] = doc(w, 90, rect(4, 12, w - 8, 66, col, 32) + text(w / 2, 60, label, 40))
        if key in japanese:
            ja = japanese[key]
            w = max(160, 40 * len(ja) + 60)
            p["fx_txt_" + key + "_JPN"] = doc(w, 90, rect(4, 12, w - 8, 66, col, 32) + text(w / 2, 60, ja, 38))
    # shopkeeper and the mother bird come from the bird figures (drawn larger)
    return p


COIN_COLOURS = {"silver": ("@stoneLight", "@stoneDark"), "red": ("@pink", "@redDark"), "blue": ("@crystal", "@blueDark")}


# --- effect layouts ------------------------------------------------------------------------

def node(name, pic, pos="0,0", extra=""):
    return f'  <node type="Sprite" name="{name}" file="material/effects/{pic}.png" position="{pos}" {extra}/>\n'


def keys(node_name, prop, ks, ease=None):
    body = "".join(f'      <key time="{round(t, 3)}" value="{v}"' + (f' ease="{ease}"' if ease else "") + "/>\n" for t, v in ks)
    return f'    <track node="{node_name}" property="{prop}">\n{body}    </track>\n'


def motion(kind, n, d, i=0, count=1, reach=70, origin=(0, 0)):
    """Tracks of one node for one motion kind over d seconds; a flight starts at `origin`."""
    a = 2 * math.pi * i / max(1, count)
    if kind == "burst":
        return keys(n, "scale", [(0, "0.2"), (d, "1.5")], "out") + keys(n, "opacity", [(0, "255"), (d * 0.5, "255"), (d, "0")])
    if kind == "pop":
        return (keys(n, "scale", [(0, "0"), (d * 0.25, "1.2"), (d * 0.4, "1"), (d, "1")], "out")
                + keys(n, "opacity", [(0, "255"), (d * 0.8, "255"), (d, "0")]))
    if kind == "hold_pop":
        return (keys(n, "scale", [(0, "0"), (0.25, "1.2"), (0.4, "1"), (d, "1")], "out")
                + keys(n, "opacity", [(0, "255"), (d - 0.3, "255"), (d, "0")]))
    if kind == "rise":
        return keys(n, "position", [(0, "0,0"), (d, f"0,{reach}")], "out") + keys(n, "opacity", [(0, "255"), (d * 0.6, "255"), (d, "0")])
    if kind == "fly":
        x, y = origin[0] + reach * math.cos(a), origin[1] + reach * math.sin(a)
        start = f"{f(origin[0])},{f(origin[1])}"
        return (keys(n, "position", [(0, start), (d, f"{f(x)},{f(y)}")], "out")
                + keys(n, "opacity", [(0, "255"), (d * 0.6, "255"), (d, "0")])
                + keys(n, "rotation", [(0, "0"), (d, str(180 + 60 * i))]))
    if kind == "spin":
        return keys(n, "rotation", [(0, "0"), (d, "360")])
    if kind == "flicker":
        return keys(n, "scale", [(0, "1,1"), (d * 0.5, "0.9,1.12"), (d, "1,1")], "sineinout")
    if kind == "pulse":
        return keys(n, "scale", [(0, "1"), (d * 0.5, "1.15"), (d, "1")], "sineinout") + keys(n, "opacity", [(0, "200"), (d * 0.5, "255"), (d, "200")])
    if kind == "twinkle":
        # Sparkles scattered below the HUD's counter box (96 high, at the top centre), each
        # growing and fading in its own turn, so that they read as a glitter in the sky and
        # never as a row of stars peeking out from under the box.
        spots = [(-150, -128), (-96, -176), (-34, -132), (40, -188), (98, -136), (156, -172)]
        x, y = spots[i % len(spots)]
        t0 = d * i / max(1, count)
        ks = [(0, "0"), (t0, "0"), (min(d, t0 + d * 0.25), "1"), (min(d, t0 + d * 0.5), "0"), (d, "0")]
        ks = sorted({t: v for t, v in ks}.items())
        return (keys(n, "position", [(0, f"{x},{y}"), (d, f"{x},{y - 16}")])
                + keys(n, "scale", ks) + keys(n, "opacity", [(0, "230"), (d, "230")]))
    if kind == "scroll":
        return keys(n, "position", [(0, "0,200"), (d, "0,-200")])
    if kind == "swing":
        return keys(n, "rotation", [(0, "-40"), (d * 0.4, "60"), (d, "60")], "out") + keys(n, "opacity", [(0, "255"), (d * 0.5, "255"), (d, "0")])
    if kind == "punch":
        return keys(n, "position", [(0, "-40,0"), (d * 0.3, "10,0"), (d, "10,0")], "out") + keys(n, "opacity", [(0, "255"), (d * 0.7, "255"), (d, "0")])
    if kind == "bob":
        return keys(n, "position", [(0, "0,0"), (d * 0.5, "0,10"), (d, "0,0")], "sineinout")
    if kind.startswith("turn"):
        # A coin turning: face, edge, face, with a gentle bob; kind "turn" or "turn_<colour>".
        pic = "fx_coin" + kind[4:]
        return (keys(n, "frame", [(0, f"material/effects/{pic}.png"), (d * 0.4, f"material/effects/{pic}_side.png"),
                                  (d * 0.6, f"material/effects/{pic}.png")])
                + keys(n, "position", [(0, "0,0"), (d * 0.5, "0,6"), (d, "0,0")], "sineinout"))
    if kind == "hold":
        return keys(n, "opacity", [(0, "255"), (d, "255")])
    raise ValueError(kind)


# name: (duration, [(picture, motion, copies, position)], looping?)
EFFECTS = {
    "recoverHP": (0.9, [("fx_ring_green", "burst", 1, "0,0"), ("fx_heart", "rise", 1, "0,20")]),
    "transfiguration": (0.7, [("fx_puff", "burst", 1, "0,0"), ("fx_star", "fly", 6, "0,0")]),
    "fire": (0.4, [("fx_flame1", "flicker", 1, "0,10")]),
    "hit": (0.35, [("fx_ring", "burst", 1, "0,0"), ("fx_spark", "fly", 4, "0,0")]),
    "yukihime": (1.2, [("fx_snow", "spin", 1, "0,0"), ("fx_snow", "fly", 5, "0,0")]),
    "guodong": (0.5, [("fx_box_open", "pop", 1, "0,0")]),
    "guodong2": (0.5, [("fx_puff", "burst", 1, "0,0"), ("fx_star", "fly", 5, "0,0")]),
    "Energy_baikai": (0.8, [("fx_ring_gold", "burst", 1, "0,0"), ("fx_star", "fly", 8, "0,0")]),
    "vampire": (0.8, [("fx_bat", "fly", 4, "0,0"), ("fx_heart", "rise", 1, "0,0")]),
    "spliter": (0.5, [("fx_shard", "fly", 6, "0,0"), ("fx_flash", "burst", 1, "0,0")]),
    "goldenFist": (0.5, [("fx_fist", "punch", 1, "0,0"), ("fx_ring_gold", "burst", 1, "20,0")]),
    "NPCdie_1": (0.4, [("fx_ring", "burst", 1, "0,0"), ("fx_star", "fly", 3, "0,0")]),
    "NPCdie_2": (0.45, [("fx_ring_red", "burst", 1, "0,0"), ("fx_spark", "fly", 5, "0,0")]),
    "NPCdie_3": (0.6, [("fx_puff", "burst", 1, "0,0"), ("fx_star", "fly", 4, "0,0")]),
    "timeUp": (1.6, [("fx_txt_timeup", "pop", 1, "0,0")]),
    "slash": (0.35, [("fx_slash", "swing", 1, "0,0")]),
    # READY stands through versus' three-second count; the scene itself shows "GO!" after it.
    "readyGo": (2.9, [("fx_txt_ready", "hold_pop", 1, "0,0")]),
    "getCrystal": (0.7, [("fx_gem", "rise", 1, "0,0"), ("fx_spark", "fly", 4, "0,0")]),
    "gameOver": (2.0, [("fx_txt_gameover", "pop", 1, "0,0")]),
    "doubleCrystal": (0.8, [("fx_gem", "rise", 1, "-14,0"), ("fx_gem", "rise", 1, "14,0"), ("fx_txt_x2", "pop", 1, "0,40")]),
    "brokenRock": (0.6, [("fx_shard", "fly", 7, "0,0"), ("fx_smoke", "burst", 1, "0,0")]),
    "bounce": (0.35, [("fx_ring", "burst", 1, "0,0")]),
    "bullet": (0.4, [("fx_ball", "spin", 1, "0,0"), ("fx_aura", "pulse", 1, "0,0")]),
    "upperFist": (0.5, [("fx_fist", "rise", 1, "0,0"), ("fx_spark", "fly", 3, "0,30")]),
    "shadowKick": (0.45, [("fx_kick", "punch", 1, "0,0"), ("fx_smoke", "burst", 1, "0,0")]),
    "punch": (0.4, [("fx_fist", "punch", 1, "0,0"), ("fx_flash", "burst", 1, "20,0")]),
    "gold01": (1.0, [("fx_coin", "turn", 1, "0,0")]),
    "gold": (1.0, [("fx_coin_big", "turn_big", 1, "0,0"), ("fx_spark", "pulse", 1, "16,18")]),
    "drop01": (1.0, [("fx_coin", "turn", 1, "0,0")]),
    "drop02": (1.0, [("fx_coin_silver", "turn_silver", 1, "0,0")]),
    "drop03": (1.0, [("fx_coin_red", "turn_red", 1, "0,0")]),
    "drop04": (1.0, [("fx_coin_big", "turn_big", 1, "0,0")]),
    "finalBoss_cannon_1_tailTrace": (0.5, [("fx_smoke", "burst", 1, "0,0")]),
    "finalBoss_cannon_1_fire1": (0.4, [("fx_flash", "burst", 1, "0,0"), ("fx_smoke", "fly", 4, "0,0")]),
    "finalBoss_cannon_1_shock": (0.6, [("fx_ring_red", "burst", 1, "0,0"), ("fx_ring", "burst", 1, "0,0")]),
    "drop08": (1.0, [("fx_coin_blue", "turn_blue", 1, "0,0")]),
    "Crystal50": (1.0, [("fx_gem", "pop", 1, "0,0"), ("fx_txt_plus50", "rise", 1, "0,40")]),
    "Crystal100": (1.0, [("fx_gem", "pop", 1, "0,0"), ("fx_txt_plus100", "rise", 1, "0,40")]),
    "focus": (1.0, [("fx_focus", "pulse", 1, "0,0")]),
    "miner": (0.5, [("fx_pick", "swing", 1, "0,0"), ("fx_spark", "fly", 4, "0,-10")]),
    "speed": (0.5, [("fx_speed", "scroll", 1, "0,0")]),
    "e100001": (1.5, [("fx_aura", "pulse", 1, "0,-80"), ("fx_spark", "twinkle", 6, "0,-150")]),
    "bossWin": (2.0, [("fx_txt_bosswin", "pop", 1, "0,0"), ("fx_star", "fly", 10, "0,0")]),
    # The sign stands on its cloud; its stars wait behind it and fly out from there.
    "stageWinRogue": (2.0, [("fx_star", "fly", 8, "0,30"), ("fx_txt_clear", "pop", 1, "0,30")]),
    "crystal": (1.2, [("fx_gem", "bob", 1, "0,0"), ("fx_spark", "pulse", 1, "12,12")]),
    "hugeCrystal": (1.2, [("fx_aura", "pulse", 1, "0,0"), ("fx_gem", "bob", 1, "0,0")]),
    "next": (1.0, [("fx_txt_next", "bob", 1, "0,0")]),
    "tips_ wizard": (1.2, [("fx_aura", "pulse", 1, "0,0"), ("fx_star", "bob", 1, "0,40")]),
}

TOP_LEVEL = {"bossWin", "stageWinRogue", "businessman", "crystal", "hugeCrystal", "next", "tips_ wizard"}


def effect_layout(name, spec, extra_nodes=""):
    d, parts = spec
    nodes, tracks = [], []
    k = 0
    for pic, kind, copies, pos in parts:
        for i in range(copies):
            n = f"n{k}"
            k += 1
            scale = ' scale="1.6"' if name == "hugeCrystal" and pic == "fx_gem" else ""
            nodes.append(node(n, pic, pos, scale.strip()))
            origin = tuple(float(v) for v in pos.split(","))
            tracks.append(motion(kind, n, d, i, copies, origin=origin))
    tr = "".join(tracks)
    seqs = "".join(f'  <sequence name="{s}" duration="{d}">\n{tr}  </sequence>\n' for s in ("effect", "die", "action"))
    return (HEAD + f'<!-- Effect "{name}": centred on its position; "effect", "die" and "action" play the same. -->\n'
            '<layout version="1" class="AnimationUtil" size="0,0">\n  <manager member="mAnimationManager"/>\n'
            + extra_nodes + "".join(nodes) + seqs + "</layout>\n")


def figure_layout(title, nodes, seqs, cls="AnimationUtil", size="0,0", autoplay=None, sheets=(), manager=True):
    ap = f' autoplay="{autoplay}"' if autoplay else ""
    sh = "".join(f'  <sheet file="{s}"/>\n' for s in sheets)
    mg = '  <manager member="mAnimationManager"/>\n' if manager else ""
    return (HEAD + f"<!-- {title} -->\n" + f'<layout version="1" class="{cls}" size="{size}"{ap}>\n'
            + sh + mg + "".join(nodes) + "".join(seqs) + "</layout>\n")


def seq(name, d, tracks, extra=""):
    return f'  <sequence name="{name}" duration="{d}">\n' + "".join(tracks) + extra + "  </sequence>\n"


def mum_layout(avatar):
    # The mother bird carries the player up at the start: a big bird flapping in the middle.
    # Her feet reach just above the head of the bird she carries, which the scene puts at the origin.
    nodes = [f'  <node type="Sprite" name="mum" frame="b{avatar}_fly1.png" position="0,112" scale="2.4"/>\n']
    sheet = f'  <sheet file="material/birds/b{avatar}.plist"/>\n'
    fr = keys("mum", "frame", [(0, f"b{avatar}_fly1.png"), (0.2, f"b{avatar}_fly2.png")])
    bob = keys("mum", "position", [(0, "0,112"), (0.2, "0,118"), (0.4, "0,112")], "sineinout")
    seqs = "".join(seq(s, 0.4, [fr, bob]) for s in ("effect", "die", "action"))
    return (HEAD + "<!-- The mother bird in flight. -->\n" + '<layout version="1" class="AnimationUtil" size="0,0">\n'
            + sheet + '  <manager member="mAnimationManager"/>\n' + "".join(nodes) + seqs + "</layout>\n")


def businessman_layout():
    nodes = ['  <node type="Sprite" name="body" frame="b100036_stand1.png" position="0,0" scale="1.2"/>\n',
             '  <node type="Sprite" name="coin" file="material/effects/fx_coin.png" position="30,50"/>\n']
    tr = [keys("body", "frame", [(0, "b100036_stand1.png"), (0.9, "b100036_stand2.png"), (1.0, "b100036_stand1.png")]),
          keys("coin", "position", [(0, "30,50"), (0.5, "30,62"), (1.2, "30,50")], "sineinout")]
    seqs = "".join(seq(s, 1.2, tr) for s in ("effect", "die", "action"))
    return figure_layout("The shop keeper: a bird with a coin over its head.", nodes, [seqs],
                         sheets=["material/birds/b100036.plist"])
