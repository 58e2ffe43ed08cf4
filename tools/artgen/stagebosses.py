"""The stage bosses: the monkey's first machine, the hippo and the dragon, their attacks and the
dragon's props. Same flat style as the monkey (bosses.py): soft outline, palette colours, big
readable shapes. Each boss is one body picture per mood (the boss swaps its body's picture by
status); the dragon's attacks are layouts played over its body."""

import math

from svg import doc, circle, ellipse, rect, path, poly, star, group, f
from layouts import keys, seq, figure_layout


def eyes(cx, cy, gap, mood, r=11):
    out = ""
    for side in (-1, 1):
        x = cx + side * gap
        if mood == "dizzy":
            out += path(f"M{f(x)},{f(cy)} m-2,0 a2,2 0 1,1 4,0 a5,5 0 1,1 -9,0 a8,8 0 1,1 15,0", "none", 3)
        elif mood == "hurt":
            out += path(f"M{f(x - 9 * side)},{f(cy - 8)} L{f(x + 8 * side)},{f(cy)} L{f(x - 9 * side)},{f(cy + 8)}", "none", 4)
        else:
            out += ellipse(x, cy, r, r * 1.1, "@white", 2.5) + circle(x + 2, cy + 1, r * 0.5, "@black", 0)
            if mood in ("angry", "mad"):
                out += path(f"M{f(x - side * 16)},{f(cy - 18)} L{f(x + side * 10)},{f(cy - 9)}", "none", 6)
    return out


# --- the monkey's first machine: a tin monkey on a propeller ---------------------------------

def proto(mood):
    w, h = 280, 260
    cx, cy = 140, 150
    out = ""
    # the propeller on its mast
    out += rect(cx - 5, 20, 10, 50, "@greyDark", 4)
    blade = 0.35 if mood == "die" else 1
    out += ellipse(cx - 52 * blade, 20, 52 * blade, 9, "@stoneLight") + ellipse(cx + 52 * blade, 20, 52 * blade, 9, "@stoneLight")
    out += circle(cx, 20, 10, "@red")
    # arms of springs, ending in boxing gloves
    for side in (-1, 1):
        for k in range(4):
            out += ellipse(cx + side * (66 + k * 12), cy + 10 + k * 6, 7, 12, "@stone", 2.5)
        out += circle(cx + side * 116, cy + 38, 20, "@red") + ellipse(cx + side * 108, cy + 30, 6, 4, "@white", 0, 'opacity="0.6"')
    # the tin body with its rivets and dial
    out += rect(cx - 62, cy - 60, 124, 130, "@stone", 26)
    out += rect(cx - 48, cy + 14, 96, 44, "@stoneLight", 12, 2.5)
    out += circle(cx, cy + 36, 14, "@sun", 2.5) + path(f"M{f(cx)},{f(cy + 36)} L{f(cx + 8)},{f(cy + 28)}", "none", 3)
    for x, y in ((cx - 50, cy - 48), (cx + 50, cy - 48), (cx - 50, cy + 58), (cx + 50, cy + 58)):
        out += circle(x, y, 4, "@stoneDark", 0)
    # the monkey face plate
    out += circle(cx - 64, cy - 26, 16, "@brown") + circle(cx + 64, cy - 26, 16, "@brown")
    out += ellipse(cx, cy - 24, 44, 34, "@sand", 3)
    out += eyes(cx, cy - 32, 18, {"fly": "angry", "hit": "hurt", "die": "dizzy"}[mood], 9)
    if mood == "fly":
        out += rect(cx - 18, cy - 12, 36, 12, "@white", 4, 2.5) + path(f"M{f(cx - 6)},{f(cy - 12)} L{f(cx - 6)},{f(cy)} M{f(cx + 6)},{f(cy - 12)} L{f(cx + 6)},{f(cy)}", "none", 2)
    else:
        out += ellipse(cx, cy - 6, 10, 8, "@redDark", 2.5)
    if mood in ("hit", "die"):
        for dx, dy, r in ((-70, -70, 14), (60, -84, 11), (80, -50, 9)):
            out += circle(cx + dx, cy + dy, r, "@stoneLight", 2.5, 'opacity="0.85"')
        out += path(f"M{f(cx + 20)},{f(cy - 60)} l10,16 l-8,8 l12,12", "none", 3)
    return doc(w, h, out)


# --- the hippo -----------------------------------------------------------------------------

def hippo(mood):
    w, h = 320, 220
    cx = 166
    out = ""
    # legs
    for x in (cx - 82, cx - 36, cx + 36, cx + 82):
        lift = -16 if mood == "run" and x in (cx - 82, cx + 36) else 0
        out += rect(x - 17, 150 + lift, 34, 56, "@purple", 12) + rect(x - 17, 192 + lift, 34, 14, "@purpleDark", 7, 2.5)
    # the body, its belly and the tail
    body = "@cloudLilac" if mood != "mad" else "@pink"
    out += path(f"M{f(cx + 118)},{f(110)} q26,-6 24,-26", "none", 8)
    out += ellipse(cx + 10, 120, 118, 72, body) + ellipse(cx + 10, 146, 84, 38, "@cream", 0, 'opacity="0.8"')
    # the head to the left: the boss faces left at scale x 1 (its scene turns it)
    hx, hy = cx - 88, 86
    out += ellipse(hx - 6, hy + 26, 64, 44, body) + ellipse(hx + 14, hy - 14, 50, 40, body)
    out += circle(hx - 8, hy - 50, 13, body) + circle(hx + 34, hy - 48, 13, body)
    out += circle(hx - 8, hy - 50, 6, "@pink", 0) + circle(hx + 34, hy - 48, 6, "@pink", 0)
    out += ellipse(hx - 30, hy + 28, 8, 6, "@purpleDark", 0) + ellipse(hx - 4, hy + 30, 8, 6, "@purpleDark", 0)
    out += eyes(hx + 12, hy - 20, 17, {"stand": "plain", "run": "angry", "mad": "mad", "hurt": "dizzy"}[mood], 10)
    if mood in ("run", "mad"):
        out += path(f"M{f(hx - 52)},{f(hy + 44)} Q{f(hx - 10)},{f(hy + 70)} {f(hx + 30)},{f(hy + 46)}", "@redDark", 3)
        out += rect(hx - 36, hy + 46, 12, 14, "@white", 3, 2.5) + rect(hx + 4, hy + 48, 12, 14, "@white", 3, 2.5)
    else:
        out += path(f"M{f(hx - 40)},{f(hy + 48)} Q{f(hx - 6)},{f(hy + 60)} {f(hx + 26)},{f(hy + 46)}", "none", 4)
    if mood == "mad":
        # the wounded hippo: a bandage and steam
        out += group(rect(cx + 30, 64, 50, 16, "@cream", 6, 2.5), f"rotate(-18 {cx + 55} 72)")
        for dx, dy, r in ((cx + 60, 30, 12), (cx + 84, 18, 9)):
            out += circle(dx, dy, r, "@white", 2.5, 'opacity="0.85"')
    if mood == "hurt":
        for i in range(3):
            a = math.radians(200 + i * 40)
            out += star(hx + 14 + 60 * math.cos(a), hy - 40 + 20 * math.sin(a), 11, "@sun", 2.5)
    return doc(w, h, out)


# --- the dragon ----------------------------------------------------------------------------

def dragon(mood):
    w, h = 360, 320
    cx, cy = 180, 170
    skin = "@teal"
    out = ""
    # wings behind
    for side in (-1, 1):
        tip = (cx + side * 176, cy - 120)
        pts = [(cx + side * 40, cy - 40), tip, (cx + side * 160, cy - 40), (cx + side * 120, cy - 10), (cx + side * 90, cy + 6)]
        out += poly(pts, "@purple")
        out += path(f"M{f(cx + side * 40)},{f(cy - 40)} L{f(cx + side * 150)},{f(cy - 34)} M{f(cx + side * 40)},{f(cy - 40)} L{f(cx + side * 110)},{f(cy - 6)}", "none", 3)
    # the tail curling below
    out += path(f"M{f(cx + 30)},{f(cy + 80)} Q{f(cx + 110)},{f(cy + 130)} {f(cx + 70)},{f(cy + 118)}", "none", 22)
    out += path(f"M{f(cx + 30)},{f(cy + 80)} Q{f(cx + 110)},{f(cy + 130)} {f(cx + 70)},{f(cy + 118)}", "none", 14, 'stroke="@teal"').replace('stroke="@line" ', "", 1)
    out += poly([(cx + 62, cy + 108), (cx + 84, cy + 134), (cx + 56, cy + 130)], "@orange", 2.5)
    # the body, belly plates and claws
    out += ellipse(cx, cy + 36, 70, 74, skin)
    out += ellipse(cx, cy + 48, 44, 56, "@cloudLemon", 2.5)
    for k in range(4):
        out += path(f"M{f(cx - 38 + k * 2)},{f(cy + 18 + k * 22)} Q{f(cx)},{f(cy + 26 + k * 22)} {f(cx + 38 - k * 2)},{f(cy + 18 + k * 22)}", "none", 2.5)
    for side in (-1, 1):
        out += ellipse(cx + side * 58, cy + 40, 18, 28, skin)
        for k in (-8, 0, 8):
            out += poly([(cx + side * 58 + k - 4, cy + 64), (cx + side * 58 + k, cy + 76), (cx + side * 58 + k + 4, cy + 64)], "@white", 2)
    # the head with horns, spines and its jaw
    hy = cy - 62
    for side in (-1, 1):
        out += poly([(cx + side * 28, hy - 40), (cx + side * 56, hy - 92), (cx + side * 44, hy - 34)], "@sand")
    for k in range(3):
        out += poly([(cx - 12 + k * 12, hy - 52 + abs(k - 1) * 6), (cx - 6 + k * 12, hy - 72 + abs(k - 1) * 8),
                     (cx + k * 12, hy - 52 + abs(k - 1) * 6)], "@orange", 2.5)
    out += ellipse(cx, hy, 62, 52, skin)
    open_mouth = mood in ("roar", "hurt")
    out += ellipse(cx, hy + 34, 44, 26 if not open_mouth else 34, skin)
    out += ellipse(cx - 14, hy + 22, 5, 4, "@leaf", 0) + ellipse(cx + 14, hy + 22, 5, 4, "@leaf", 0)
    if open_mouth:
        out += ellipse(cx, hy + 48, 28, 16, "@redDark", 3) + ellipse(cx, hy + 54, 14, 6, "@pink", 0)
        for k in (-16, 16):
            out += poly([(cx + k - 5, hy + 34), (cx + k, hy + 44), (cx + k + 5, hy + 34)], "@white", 2)
    else:
        out += path(f"M{f(cx - 26)},{f(hy + 46)} Q{f(cx)},{f(hy + 56)} {f(cx + 26)},{f(hy + 46)}", "none", 4)
        out += poly([(cx - 18, hy + 46), (cx - 13, hy + 56), (cx - 8, hy + 48)], "@white", 2)
        out += poly([(cx + 8, hy + 48), (cx + 13, hy + 56), (cx + 18, hy + 46)], "@white", 2)
    out += eyes(cx, hy - 12, 24, {"stand": "angry", "roar": "mad", "hurt": "hurt"}[mood], 12)
    if mood == "hurt":
        for dx, dy, r in ((-90, -110, 14), (96, -96, 12), (-70, -140, 9)):
            out += circle(cx + dx, cy + dy, r, "@stoneLight", 2.5, 'opacity="0.85"')
    return doc(w, h, out)


def fireball():
    out = path("M40,4 Q62,30 58,52 Q56,76 40,78 Q24,76 22,52 Q18,30 40,4 Z", "@magma")
    out += path("M40,26 Q52,42 50,56 Q48,70 40,70 Q32,70 30,56 Q28,42 40,26 Z", "@lava", 0)
    out += ellipse(40, 60, 7, 9, "@sun", 0)
    return doc(80, 80, out)


def laser():
    # A column of light the dragon breathes down the screen; it grows to strike.
    out = rect(6, 0, 52, 400, "@pink", 26, 3, 'opacity="0.55"')
    out += rect(18, 0, 28, 400, "@white", 14, 0, 'opacity="0.9"')
    for y in range(30, 400, 70):
        out += star(32, y, 10, "@sun", 2)
    return doc(64, 400, out)


def storm():
    out = ""
    for k, (y, rx) in enumerate(((20, 70), (54, 58), (88, 46), (120, 34), (148, 22))):
        out += ellipse(80 + (k % 2) * 8 - 4, y, rx, 14, "@cloudShade" if k % 2 else "@skyLight", 3)
    out += path("M70,40 l16,26 l-12,4 l16,30", "none", 4, 'stroke="@sun"').replace('stroke="@line" ', "", 1)
    return doc(160, 170, out)


def breath(kind):
    """What shows over the dragon while it attacks: fire at its jaw, the laser's charge, the storm's
    swirl around it."""
    w, h = 360, 300
    if kind == "throw":
        out = "".join(circle(180 + dx, 176 + dy, r, "@lava", 2.5, 'opacity="0.9"') for dx, dy, r in ((-20, 0, 18), (16, 8, 22), (0, 24, 14)))
        out += circle(180, 188, 10, "@sun", 0)
    elif kind == "laser":
        out = circle(180, 160, 40, "@pink", 3, 'opacity="0.6"') + circle(180, 160, 22, "@white", 0)
        for a in range(0, 360, 45):
            r = math.radians(a)
            out += path(f"M{f(180 + 48 * math.cos(r))},{f(160 + 48 * math.sin(r))} L{f(180 + 70 * math.cos(r))},{f(160 + 70 * math.sin(r))}", "none", 4, 'stroke="@white"').replace('stroke="@line" ', "", 1)
    else:
        out = ""
        for k, r in enumerate((150, 120)):
            out += ellipse(180, 160, r, r * 0.42, "none", 6, 'stroke="@skyLight" stroke-dasharray="40 22" opacity="0.9"').replace('stroke="@line" ', "", 1)
        out += path("M60,120 l20,30 l-14,4 l20,34", "none", 5, 'stroke="@sun"').replace('stroke="@line" ', "", 1)
        out += path("M300,110 l-18,28 l14,4 l-20,34", "none", 5, 'stroke="@sun"').replace('stroke="@line" ', "", 1)
    return doc(w, h, out)


def pictures():
    p = {}
    for mood in ("fly", "hit", "die"):
        p[f"boss_proto_body{'' if mood == 'fly' else '_' + mood}.png"] = proto(mood)
    p["boss_kaba_body.png"] = hippo("stand")
    p["boss_kaba_body_run.png"] = hippo("run")
    p["boss_kaba_body_v.png"] = hippo("mad")
    p["boss_kaba_body_hurt.png"] = hippo("hurt")
    p["boss_dragon_body.png"] = dragon("stand")
    p["boss_dragon_body_roar.png"] = dragon("roar")
    p["boss_dragon_body_hurt.png"] = dragon("hurt")
    p["boss/dragon_fireball.png"] = fireball()
    p["boss/dragon_laser.png"] = laser()
    p["boss/dragon_storm.png"] = storm()
    for kind in ("throw", "laser", "storm"):
        p[f"boss/dragon_breath_{kind}.png"] = breath(kind)
    return p


def layouts():
    out = {}
    motions = {
        "throw": [keys("fx", "scale", [(0, "0.6"), (0.3, "1.1"), (0.6, "0.9"), (0.9, "1.1"), (1.2, "1")], "sineinout"),
                  keys("fx", "opacity", [(0, "0"), (0.2, "255"), (2.6, "255"), (3, "0")])],
        "laser": [keys("fx", "scale", [(0, "0.3"), (1.5, "1.2"), (1.8, "0.9"), (2.1, "1.2")], "in"),
                  keys("fx", "rotation", [(0, "0"), (3, "90")]), keys("fx", "opacity", [(0, "0"), (0.3, "255"), (2.7, "255"), (3, "0")])],
        "storm": [keys("fx", "rotation", [(0, "0"), (3, "-40")]), keys("fx", "scale", [(0, "0.8"), (1.5, "1.1"), (3, "0.8")], "sineinout"),
                  keys("fx", "opacity", [(0, "0"), (0.3, "255"), (2.7, "255"), (3, "0")])],
    }
    for kind, tracks in motions.items():
        nodes = [f'  <node type="Sprite" name="fx" file="material/boss/dragon_breath_{kind}.png" position="0,0"/>\n']
        out[f"boss4_{kind}.ccbi"] = figure_layout(f"The dragon's {kind} attack, over its body.", nodes,
                                                  [seq(s, 3, tracks) for s in ("action", "effect")])
    return out


def sounds():
    """The stage bosses' and the balloons' sounds, for assetgen's synthesizer."""
    from sounds import blip, noise, notes
    return {
        "kaba_jump": blip(90, 240, 0.25, "triangle", 0.55, release=0.08) + "\n" + noise(0.12, 800, 0.3, lowpass=900, decay=0.05),
        "kaba_stomp": blip(110, 45, 0.35, "triangle", 0.7, release=0.15) + "\n" + noise(0.3, 700, 0.5, lowpass=700, decay=0.12),
        "kaba_dizzy": notes([880, 740, 880, 740], "sine", 0.09, 0.3),
        "dragon_roar": blip(160, 90, 0.8, "saw", 0.4, vibrato=9, depth=0.12, attack=0.06, release=0.3) + "\n"
                       + noise(0.7, 1200, 0.25, lowpass=1000, decay=0.3),
        "dragon_fire": noise(0.6, 2500, 0.5, lowpass=1800, decay=0.25) + "\n" + blip(300, 120, 0.4, "saw", 0.2, release=0.2),
        "dragon_laser": blip(1800, 600, 0.7, "square", 0.22, duty=0.3, vibrato=40, depth=0.05, release=0.2),
        "dragon_storm": "length 1.0\n" + noise(1.0, 3000, 0.45, lowpass=1400, decay=0.5) + "\n" + blip(400, 200, 0.9, "sine", 0.15, vibrato=6, depth=0.3),
        "balloon_pop": noise(0.08, 6000, 0.6, highpass=1500, decay=0.03) + "\n" + blip(700, 300, 0.06, "square", 0.3),
        "bubble": blip(300, 1200, 0.18, "sine", 0.45, release=0.08) + "\n" + blip(600, 1800, 0.12, "sine", 0.25, start=0.08),
    }
