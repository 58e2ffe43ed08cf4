"""Bosses (the monkey, its cannons, the hippo), the title and story layouts and the result overlay."""

import math

from svg import doc, circle, ellipse, rect, path, poly, text, star, group, puffs, f
from layouts import HEAD, keys, seq, figure_layout

# The monkey boss. Every look is one drawing of the same monkey: its face, its arms (degrees from
# hanging down, outward positive), what it wears for its phase, the jet pack's flame, and extras.
# gear: None, "band" (phase 2), "spikes" (phase 3), "helmet" / "dented" / "broken" (the last
# phase as the cannons wear it down).
MONKEY_POSES = {
    "stand": dict(face="smug", arms=("crossed", "crossed"), gear=None, flame=0, legs="stand"),
    "fly_1": dict(face="grin", arms=(120, 120), gear=None, flame=1),
    "fly_2": dict(face="angry", arms=(80, 140), gear="band", flame=1),
    "fly_3": dict(face="furious", arms=(150, 150), gear="spikes", flame=1.2),
    "fly_5": dict(face="shout", arms=(165, 165), gear=None, flame=1.3, extra="alarm"),
    "fly_6": dict(face="shout", arms=(165, 165), gear="dented", flame=1.3, extra="alarm"),
    "fly_7": dict(face="tired", arms=(60, 70), gear="dented", flame=0.8, extra="bandaid"),
    "fly_8": dict(face="shout", arms=(165, 165), gear="broken", flame=1.3, extra="alarm bandaid"),
    "fly_9": dict(face="tired", arms=(40, 50), gear="broken", flame=0.5, extra="bandaid smoke"),
    "fly_10": dict(face="laugh", arms=("grip", "grip"), gear="spikes", flame=0, legs="dangle"),
    "fly_11": dict(face="laugh", arms=("grip", "grip"), gear="dented", flame=0, legs="dangle", extra="bandaid"),
    "fly_12": dict(face="furious", arms=("grip", "grip"), gear="broken", flame=0, legs="dangle", extra="bandaid"),
    "hit_1": dict(face="hurt", arms=(100, 160), gear=None, flame=0.4, extra="burst"),
    "hit_4": dict(face="hurt", arms=(160, 100), gear="broken", flame=0.4, extra="burst bandaid"),
    "die_1": dict(face="dizzy", arms=(110, 110), gear=None, flame=0, legs="spread", extra="smoke"),
    "die_3": dict(face="dizzy", arms=(20, "flag"), gear=None, flame=0, legs="stand", extra="bandaid"),
}

W_MONKEY, H_MONKEY = 260, 300
CX, CY = 130, 168  # the body's middle; the picture is centred on the boss's 200 x 220 body


def stroke_line(x0, y0, x1, y1, width, colour, outline=True):
    d = f"M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}"
    out = ""
    if outline:
        out += f'<path d="{d}" fill="none" stroke="@line" stroke-width="{f(width + 6)}" stroke-linecap="round"/>'
    return out + f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" stroke-linecap="round"/>'


def limb(x0, y0, angle, length, side, width=18, hand="@sand"):
    """An arm from the shoulder at `angle` degrees from hanging down (outward positive for the side)."""
    a = math.radians(angle)
    x1 = x0 + side * length * math.sin(a)
    y1 = y0 + length * math.cos(a)
    return stroke_line(x0, y0, x1, y1, width, "@brown") + circle(x1, y1, 12, hand), (x1, y1)


def monkey_face(face, cx, ey, my):
    out = ""
    eyes = [(cx - 18, ey), (cx + 18, ey)]
    if face in ("grin", "angry", "furious", "shout", "smug", "tired"):
        for x, y in eyes:
            out += ellipse(x, y, 11, 12, "@white", 2.5)
            if face == "tired":
                out += path(f"M{f(x - 11)},{f(y - 1)} Q{f(x)},{f(y - 8)} {f(x + 11)},{f(y - 1)} L{f(x + 11)},{f(y - 12)} L{f(x - 11)},{f(y - 12)} Z", "@brown", 2)
                out += circle(x + 1, y + 4, 4, "@black", 0)
            else:
                out += circle(x + (2 if face != "shout" else 0), y + 1, 5.5 if face != "shout" else 4, "@black", 0)
        if face in ("angry", "furious"):
            out += path(f"M{f(cx - 32)},{f(ey - 22)} L{f(cx - 8)},{f(ey - 12)} M{f(cx + 32)},{f(ey - 22)} L{f(cx + 8)},{f(ey - 12)}", "none", 6)
        if face == "smug":
            out += path(f"M{f(cx - 30)},{f(ey - 16)} Q{f(cx - 18)},{f(ey - 22)} {f(cx - 6)},{f(ey - 16)} M{f(cx + 6)},{f(ey - 18)} Q{f(cx + 18)},{f(ey - 24)} {f(cx + 30)},{f(ey - 18)}", "none", 4)
        if face == "shout":
            out += path(f"M{f(cx - 30)},{f(ey - 24)} Q{f(cx - 18)},{f(ey - 32)} {f(cx - 6)},{f(ey - 22)} M{f(cx + 6)},{f(ey - 22)} Q{f(cx + 18)},{f(ey - 32)} {f(cx + 30)},{f(ey - 24)}", "none", 4)
    elif face == "laugh":
        for x, y in eyes:
            out += path(f"M{f(x - 10)},{f(y + 3)} Q{f(x)},{f(y - 10)} {f(x + 10)},{f(y + 3)}", "none", 4)
    elif face == "hurt":
        for x, y, s in ((eyes[0][0], ey, 1), (eyes[1][0], ey, -1)):
            out += path(f"M{f(x - 10 * s)},{f(y - 8)} L{f(x + 8 * s)},{f(y)} L{f(x - 10 * s)},{f(y + 8)}", "none", 4)
    elif face == "dizzy":
        for x, y in eyes:
            out += path(f"M{f(x)},{f(y)} m-2,0 a2,2 0 1,1 4,0 a5,5 0 1,1 -9,0 a8,8 0 1,1 15,0", "none", 3)
    # the mouth
    if face == "grin" or face == "smug":
        out += path(f"M{f(cx - 20)},{f(my - 4)} Q{f(cx)},{f(my + 16)} {f(cx + 20)},{f(my - 4)} Z", "@redDark", 3)
        out += path(f"M{f(cx - 14)},{f(my - 2)} L{f(cx + 14)},{f(my - 2)} L{f(cx + 12)},{f(my + 3)} L{f(cx - 12)},{f(my + 3)} Z", "@white", 0)
    elif face in ("angry", "furious"):
        out += rect(cx - 20, my - 8, 40, 16, "@white", 6, 3)
        out += path(f"M{f(cx - 20)},{f(my)} L{f(cx + 20)},{f(my)} M{f(cx - 7)},{f(my - 8)} L{f(cx - 7)},{f(my + 8)} M{f(cx + 7)},{f(my - 8)} L{f(cx + 7)},{f(my + 8)}", "none", 2)
    elif face == "shout":
        out += ellipse(cx, my + 4, 15, 18, "@redDark", 3) + ellipse(cx, my + 12, 8, 6, "@pink", 0)
    elif face == "laugh":
        out += path(f"M{f(cx - 22)},{f(my - 6)} Q{f(cx)},{f(my + 24)} {f(cx + 22)},{f(my - 6)} Z", "@redDark", 3)
        out += ellipse(cx, my + 6, 8, 5, "@pink", 0)
    elif face == "tired":
        out += path(f"M{f(cx - 14)},{f(my + 4)} Q{f(cx)},{f(my - 6)} {f(cx + 14)},{f(my + 4)}", "none", 4)
    elif face == "hurt":
        out += path(f"M{f(cx - 16)},{f(my + 2)} q5,-7 10,0 q5,7 10,0 q5,-7 10,0", "none", 4)
    elif face == "dizzy":
        out += ellipse(cx, my, 12, 8, "@redDark", 3) + path(f"M{f(cx - 4)},{f(my + 4)} q6,16 12,2", "@pink", 2.5)
    return out


def monkey(pose):
    look = MONKEY_POSES[pose]
    face, (la, ra), gear, flame = look["face"], look["arms"], look["gear"], look["flame"]
    legs, extra = look.get("legs", "fly"), look.get("extra", "")
    cx, cy = CX, CY
    head_y = cy - 58
    out = ""
    if "burst" in extra:
        out += poly([(cx + 120 * math.cos(math.radians(i * 30)) * (1 if i % 2 == 0 else 0.55),
                      head_y + 110 * math.sin(math.radians(i * 30)) * (1 if i % 2 == 0 else 0.55)) for i in range(12)],
                    "@sun", 3, 'opacity="0.9"')
    # the jet pack behind the back, and its flame
    if legs == "fly":
        for x in (cx - 70, cx + 46):
            out += rect(x, cy - 14, 24, 62, "@greyDark", 9) + rect(x, cy - 14, 24, 14, "@red", 7, 2.5)
            out += rect(x + 4, cy + 44, 16, 10, "@stoneDark", 3, 2.5)
        if flame > 0:
            for x in (cx - 58, cx + 58):
                h = 34 * flame
                out += path(f"M{f(x - 11)},{f(cy + 54)} Q{f(x)},{f(cy + 54 + 2 * h)} {f(x + 11)},{f(cy + 54)} Z", "@orange", 2.5)
                out += path(f"M{f(x - 5)},{f(cy + 54)} Q{f(x)},{f(cy + 54 + 1.1 * h)} {f(x + 5)},{f(cy + 54)} Z", "@sun", 0)
    if "smoke" in extra:
        for i, (dx, dy, r) in enumerate(((-40, 74, 14), (-58, 96, 10), (34, 82, 12))):
            out += circle(cx + dx, cy + dy, r, "@stoneLight", 2.5, 'opacity="0.85"')
    # the tail
    out += stroke_line(cx + 40, cy + 40, cx + 70, cy + 30, 9, "@brown")
    curl = f"M{f(cx + 70)},{f(cy + 30)} q22,-10 16,-32 q-6,-14 -18,-6"
    out += f'<path d="{curl}" fill="none" stroke="@line" stroke-width="15" stroke-linecap="round"/>'
    out += f'<path d="{curl}" fill="none" stroke="@brown" stroke-width="9" stroke-linecap="round"/>'
    # legs
    for side in (-1, 1):
        hx = cx + side * 20
        if legs == "dangle":
            x1, y1 = hx + side * 6, cy + 104
        elif legs == "spread":
            x1, y1 = hx + side * 42, cy + 86
        elif legs == "stand":
            x1, y1 = hx + side * 4, cy + 96
        else:
            x1, y1 = hx + side * 14, cy + 84
        out += stroke_line(hx, cy + 44, x1, y1, 18, "@brown") + ellipse(x1 + side * 6, y1 + 4, 16, 10, "@sand")
    # the body
    out += ellipse(cx, cy + 26, 50, 56, "@brown") + ellipse(cx, cy + 34, 32, 38, "@sand", 0)
    # arms
    hands = []
    for angle, side in ((la, -1), (ra, 1)):
        sx, sy = cx + side * 40, cy - 6
        if angle == "crossed":
            out += stroke_line(sx, sy, cx - side * 18, cy + 20, 18, "@brown") + circle(cx - side * 18, cy + 20, 12, "@sand")
        elif angle == "grip":
            # both hands up over the head, holding on
            out += stroke_line(sx, sy, cx + side * 12, cy - 132, 18, "@brown")
            hands.append((cx + side * 12, cy - 132))
        elif angle == "flag":
            arm, hand = limb(sx, sy, 160, 50, side)
            out += rect(hand[0] - 3, hand[1] - 96, 6, 110, "@trunk", 3, 2.5)
            out += poly([(hand[0] + 3, hand[1] - 96), (hand[0] + 60, hand[1] - 80), (hand[0] + 3, hand[1] - 62)], "@white")
            out += arm
        else:
            arm, hand = limb(sx, sy, angle, 54, side)
            out += arm
    for x, y in hands:
        out += circle(x, y, 12, "@sand")
    # the head
    out += circle(cx - 56, head_y + 6, 20, "@brown") + circle(cx + 56, head_y + 6, 20, "@brown")
    out += circle(cx - 56, head_y + 6, 11, "@sand", 0) + circle(cx + 56, head_y + 6, 11, "@sand", 0)
    out += circle(cx, head_y, 54, "@brown")
    out += path(f"M{f(cx - 44)},{f(head_y + 4)} Q{f(cx - 38)},{f(head_y - 30)} {f(cx - 12)},{f(head_y - 20)} Q{f(cx)},{f(head_y - 30)} "
                f"{f(cx + 12)},{f(head_y - 20)} Q{f(cx + 38)},{f(head_y - 30)} {f(cx + 44)},{f(head_y + 4)} Q{f(cx + 40)},{f(head_y + 46)} "
                f"{f(cx)},{f(head_y + 46)} Q{f(cx - 40)},{f(head_y + 46)} {f(cx - 44)},{f(head_y + 4)} Z", "@sand", 0)
    out += monkey_face(face, cx, head_y - 4, head_y + 26)
    out += ellipse(cx - 4, head_y + 10, 3, 2, "@brown", 0) + ellipse(cx + 4, head_y + 10, 3, 2, "@brown", 0)
    # what it wears for its phase
    if gear == "band":
        out += path(f"M{f(cx - 52)},{f(head_y - 16)} Q{f(cx)},{f(head_y - 34)} {f(cx + 52)},{f(head_y - 16)} L{f(cx + 50)},{f(head_y - 4)} "
                    f"Q{f(cx)},{f(head_y - 22)} {f(cx - 50)},{f(head_y - 4)} Z", "@red")
        out += path(f"M{f(cx + 50)},{f(head_y - 10)} l22,-10 l-4,14 l10,8 l-26,-2 Z", "@red", 2.5)
    elif gear == "spikes":
        out += path(f"M{f(cx - 52)},{f(head_y - 16)} Q{f(cx)},{f(head_y - 34)} {f(cx + 52)},{f(head_y - 16)} L{f(cx + 50)},{f(head_y - 4)} "
                    f"Q{f(cx)},{f(head_y - 22)} {f(cx - 50)},{f(head_y - 4)} Z", "@redDark")
        for dx in (-30, 0, 30):
            out += poly([(cx + dx - 9, head_y - 24 + abs(dx) * 0.25), (cx + dx, head_y - 48 + abs(dx) * 0.3),
                         (cx + dx + 9, head_y - 24 + abs(dx) * 0.25)], "@stoneLight", 2.5)
        out += path(f"M{f(cx + 22)},{f(head_y + 16)} l14,6 M{f(cx + 24)},{f(head_y + 24)} l12,5", "none", 3, 'stroke="@red"').replace('stroke="@line" ', "", 1)
    elif gear in ("helmet", "dented", "broken"):
        out += path(f"M{f(cx - 56)},{f(head_y - 6)} Q{f(cx - 54)},{f(head_y - 62)} {f(cx)},{f(head_y - 62)} Q{f(cx + 54)},{f(head_y - 62)} "
                    f"{f(cx + 56)},{f(head_y - 6)} Z", "@stone")
        out += rect(cx - 60, head_y - 12, 120, 12, "@stoneDark", 5, 2.5)
        out += ellipse(cx - 22, head_y - 40, 10, 6, "@stoneLight", 0, 'opacity="0.8"')
        if gear in ("dented", "broken"):
            out += path(f"M{f(cx + 10)},{f(head_y - 60)} l8,14 l-6,8 l10,10", "none", 3)
        if gear == "broken":
            out += poly([(cx + 24, head_y - 56), (cx + 50, head_y - 30), (cx + 34, head_y - 24)], "@brown", 2.5)
            out += path(f"M{f(cx - 30)},{f(head_y - 56)} l6,12 l-8,6", "none", 3)
    if "bandaid" in extra:
        out += group(rect(cx - 50, head_y + 14, 26, 10, "@cream", 4, 2.5) + path(f"M{f(cx - 40)},{f(head_y + 16)} l0,6 M{f(cx - 34)},{f(head_y + 16)} l0,6", "none", 1.5),
                     f"rotate(-24 {f(cx - 37)} {f(head_y + 19)})")
    if "alarm" in extra:
        out += rect(cx + 62, head_y - 92, 30, 54, "@sun", 12, 3) + rect(cx + 72, head_y - 84, 10, 28, "@red", 4, 0)
        out += circle(cx + 77, head_y - 48, 5, "@red", 0)
    return doc(W_MONKEY, H_MONKEY, out)


def dying_stars():
    """Shown over the falling monkey: a ring of stars and puffs of smoke."""
    w = h = 280
    out = ""
    for i in range(6):
        a = math.radians(i * 60)
        out += star(w / 2 + 96 * math.cos(a), h / 2 - 60 + 40 * math.sin(a), 16, "@sun", 2.5)
    for dx, dy, r in ((-70, 80, 22), (60, 90, 18), (0, 110, 26)):
        out += circle(w / 2 + dx, h / 2 + dy, r, "@stoneLight", 2.5, 'opacity="0.8"')
    return doc(w, h, out)


# The last phase's cannons. The first is a mortar on a trestle whose top carries the second: the
# mortar fires the bombs knocked onto its column at the monkey, the turret on top the bird itself.
def cannon(state):
    w, h = 240, 320
    body = ""
    # the trestle, up to the platform the turret stands on
    for x in (58, 182):
        body += rect(x - 9, 20, 18, 250, "@trunk", 6)
    for y in (70, 150, 230):
        body += path(f"M62,{y} L178,{y + 56} M178,{y} L62,{y + 56}", "none", 7, 'stroke="@brown"').replace('stroke="@line" ', "", 1)
    body += rect(26, 8, 188, 24, "@stoneDark", 8) + rect(34, 12, 172, 6, "@stoneLight", 3, 0, 'opacity="0.7"')
    # the mortar on its base
    body += rect(40, 262, 160, 52, "@brown", 14) + rect(52, 270, 136, 10, "@trunk", 4, 0, 'opacity="0.6"')
    body += circle(72, 300, 14, "@greyDark") + circle(168, 300, 14, "@greyDark")
    if state == "broken":
        body += poly([(78, 266), (84, 214), (108, 230), (122, 200), (142, 226), (162, 212), (162, 266)], "@greyDark")
        body += path("M96,240 L110,256 M138,228 L132,250", "none", 4)
        for dx, dy, r in ((-20, -30, 16), (14, -56, 12), (30, -84, 9)):
            body += circle(120 + dx, 190 + dy, r, "@stoneLight", 2.5, 'opacity="0.85"')
        return doc(w, h, body)
    body += rect(82, 176, 76, 92, "@greyDark", 22) + rect(74, 168, 92, 26, "@black", 12)
    body += rect(94, 190, 12, 60, "@stone", 5, 0, 'opacity="0.6"')
    if state == "open":
        body += ellipse(120, 174, 34, 10, "@lava", 2.5) + ellipse(120, 174, 18, 5, "@sun", 0)
    if state == "fire":
        body += poly([(120 + 40 * math.cos(math.radians(a)) * (1 if i % 2 == 0 else 0.5),
                       150 + 40 * math.sin(math.radians(a)) * (1 if i % 2 == 0 else 0.5)) for i, a in enumerate(range(0, 360, 30))], "@sun")
    return doc(w, h, body)


def turret():
    """The second cannon: a barrel that points up, turned a little to the side it fires to."""
    w, h = 140, 170
    body = rect(30, 110, 80, 50, "@stoneDark", 14) + circle(70, 120, 30, "@greyDark")
    body += rect(48, 22, 44, 100, "@greyDark", 16) + rect(40, 12, 60, 24, "@black", 10)
    body += rect(56, 40, 10, 60, "@stone", 4, 0, 'opacity="0.6"') + star(70, 135, 12, "@gold", 2)
    return doc(w, h, body)


def hippo():
    w, h = 260, 220
    body = ellipse(130, 130, 110, 80, "@cloudLilac") + ellipse(130, 90, 80, 60, "@cloudLilac")
    body += ellipse(130, 118, 60, 34, "@pink") + circle(110, 112, 6, "@black", 0) + circle(150, 112, 6, "@black", 0)
    body += circle(96, 60, 10, "@white", 2) + circle(164, 60, 10, "@white", 2) + circle(98, 60, 5, "@black", 0) + circle(162, 60, 5, "@black", 0)
    body += circle(80, 36, 14, "@cloudLilac") + circle(180, 36, 14, "@cloudLilac")
    return doc(w, h, body)


def pictures():
    p = {}
    for pose in MONKEY_POSES:
        p[f"boss/monkey_{pose}.png"] = monkey(pose)
    p["boss/monkey_die_2.png"] = dying_stars()
    for st in ("stand", "fire", "broken", "open"):
        p[f"boss/cannon_{st}.png"] = cannon(st)
    p["boss/turret.png"] = turret()
    p["boss/indicator.png"] = doc(70, 90, poly([(35, 86), (5, 46), (21, 46), (21, 6), (49, 6), (49, 46), (65, 46)], "@red")
                                  + rect(27, 12, 8, 30, "@white", 3, 0, 'opacity="0.5"'))
    p["boss_monkey_body.png"] = doc(200, 220, '<rect width="200" height="220" fill="@white" opacity="0.01"/>')
    p["boss_kaba_body_v.png"] = hippo()
    p["title/logo.png"] = doc(700, 200, text(350, 120, "TWEEBLOOM", 92, "@sun", 12) + text(350, 180, "climb the clouds!", 34, "@white", 6))
    # Japanese lines come from the system's Japanese font (fonts-ipafont-gothic) through fontconfig.
    p["title/logo_JPN.png"] = doc(700, 200, text(350, 120, "TWEEBLOOM", 92, "@sun", 12) + text(350, 180, "くものうえまで のぼろう！", 32, "@white", 6))
    p["story/the_end_JPN.png"] = doc(420, 120, text(210, 86, "おしまい", 72, "@gold", 10))
    p["title/sun.png"] = doc(200, 200, circle(100, 100, 70, "@sun") + "".join(
        group(poly([(100, 4), (110, 24), (90, 24)], "@gold", 2), f"rotate({a} 100 100)") for a in range(0, 360, 30)))
    import birds
    for k in (1, 2):
        p[f"title/bird_fly{k}.png"] = doc(192, 192, group(birds.inner(birds.bird_svg(100101, f"fly{k}")), "scale(2)"))
    p["story/the_end.png"] = doc(420, 120, text(210, 86, "THE END", 72, "@gold", 10))
    p["story/thanks.png"] = doc(520, 80, text(260, 56, "thank you for playing", 36, "@white", 6))
    p["story/thanks_JPN.png"] = doc(520, 80, text(260, 56, "あそんでくれて ありがとう！", 34, "@white", 6))
    return p


def monkey_layout(pose, loop_motion):
    pic = "monkey_die_2" if pose == "die_2" else f"monkey_{pose}"
    # Swinging, it hangs from the ladder's grip by its raised hands.
    home = "0,-60" if loop_motion == "sway" else "0,0"
    nodes = [f'  <node type="Sprite" name="monkey" file="material/boss/{pic}.png" position="{home}"/>\n']
    d = 0.8
    if loop_motion == "bob":
        tr = [keys("monkey", "position", [(0, "0,0"), (0.4, "0,10"), (0.8, "0,0")], "sineinout")]
    elif loop_motion == "alarm":
        d = 0.4
        tr = [keys("monkey", "position", [(0, "0,0"), (0.1, "-5,6"), (0.2, "0,0"), (0.3, "5,6"), (0.4, "0,0")]),
              keys("monkey", "scale", [(0, "1"), (0.2, "1.06,0.96"), (0.4, "1")], "sineinout")]
    elif loop_motion == "sway":
        d = 1.2
        tr = [keys("monkey", "rotation", [(0, "-6"), (0.6, "6"), (1.2, "-6")], "sineinout")]
    elif loop_motion == "shake":
        tr = [keys("monkey", "position", [(0, "-8,0"), (0.1, "8,0"), (0.2, "-6,0"), (0.3, "6,0"), (0.4, "0,0"), (0.8, "0,0")])]
    elif loop_motion == "tumble":
        tr = [keys("monkey", "rotation", [(0, "0"), (0.8, "-360")])]
    elif loop_motion == "stars":
        d = 1.0
        tr = [keys("monkey", "rotation", [(0, "0"), (1.0, "120")]), keys("monkey", "scale", [(0, "0.9"), (0.5, "1.1"), (1.0, "0.9")], "sineinout")]
    else:
        tr = [keys("monkey", "scale", [(0, "1"), (0.4, "1.05,0.95"), (0.8, "1")], "sineinout")]
    seqs = [seq(s, d, tr) for s in ("action", "effect", "die")]
    return figure_layout(f"The monkey boss: {pose}.", nodes, seqs)


def cannon_layout(name, indicator=False):
    if indicator:
        # Over the turret: the bird goes in here.
        nodes = ['  <node type="Sprite" name="mark" file="material/boss/indicator.png" position="0,150"/>\n']
        tr = [keys("mark", "position", [(0, "0,150"), (0.3, "0,130"), (0.6, "0,150")], "sineinout")]
        seqs = [seq(s, 0.6, tr) for s in ("action", "cannon_stand", "cannon_fire", "cannon_broken", "cannon_open", "effect")]
        return figure_layout("Where the cannon will shoot.", nodes, seqs)
    if name == "2":
        nodes = ['  <node type="Sprite" name="gun" file="material/boss/turret.png" position="0,0"/>\n']
        seqs = [
            seq("cannon_stand", 1.0, [keys("gun", "scale", [(0, "1"), (0.5, "1.03,0.97"), (1.0, "1")], "sineinout")]),
            seq("cannon_fire", 0.5, [keys("gun", "position", [(0, "0,0"), (0.05, "0,-18"), (0.5, "0,0")], "out")]),
            seq("cannon_broken", 1.0, [keys("gun", "rotation", [(0, "-3"), (0.5, "3"), (1.0, "-3")])]),
            seq("cannon_open", 0.8, [keys("gun", "scale", [(0, "0.6"), (0.5, "1.1"), (0.8, "1")], "backout")]),
            seq("action", 1.0, [keys("gun", "scale", [(0, "1"), (1.0, "1")])]),
        ]
        return figure_layout("The turret that fires the bird.", nodes, seqs)
    # The mortar's trestle carries the turret, which the boss puts 280 above the mortar.
    home = "0,70"
    nodes = [f'  <node type="Sprite" name="gun" file="material/boss/cannon_stand.png" position="{home}"/>\n']
    fr = lambda st: keys("gun", "frame", [(0, f"material/boss/cannon_{st}.png")])
    seqs = [
        seq("cannon_stand", 1.0, [fr("stand"), keys("gun", "scale", [(0, "1"), (0.5, "1.02,0.98"), (1.0, "1")], "sineinout")]),
        seq("cannon_fire", 0.5, [fr("fire"), keys("gun", "position", [(0, home), (0.05, "0,60"), (0.5, home)], "out")]),
        seq("cannon_broken", 1.0, [fr("broken"), keys("gun", "rotation", [(0, "-2"), (0.5, "2"), (1.0, "-2")])]),
        seq("cannon_open", 0.8, [fr("open"), keys("gun", "scale", [(0, "0.8"), (0.5, "1.06"), (0.8, "1")], "backout")]),
        seq("action", 1.0, [fr("stand")]),
    ]
    return figure_layout(f"Cannon {name} of the final monkey phase.", nodes, seqs)


def title_layout(lang):
    # Sits at the centre of the title picture; "action" repeats.
    logo = "material/title/logo_JPN.png" if lang == "JPN" else "material/title/logo.png"
    nodes = ['  <node type="Sprite" name="sun" file="material/title/sun.png" position="290,450"/>\n',
             f'  <node type="Sprite" name="logo" file="{logo}" position="0,260"/>\n',
             '  <node type="Sprite" name="bird" file="material/title/bird_fly1.png" position="-180,60"/>\n']
    tr = [keys("sun", "rotation", [(0, "0"), (4, "90")]),
          keys("logo", "scale", [(0, "1"), (1, "1.05,0.96"), (2, "1"), (3, "1.05,0.96"), (4, "1")], "sineinout"),
          keys("bird", "frame", [(t * 0.25, f"material/title/bird_fly{1 + t % 2}.png") for t in range(16)]),
          keys("bird", "position", [(0, "-180,60"), (2, "-160,90"), (4, "-180,60")], "sineinout")]
    return figure_layout(f"Title animation ({lang or 'default'} language).", nodes, [seq("action", 4, tr)])


def story_layouts():
    out = {}
    bird = ['  <node type="Sprite" name="bird" frame="b100101_jump2.png" position="0,0" scale="2"/>\n',
            '  <node type="Sprite" name="s1" file="material/effects/fx_star.png" position="-90,90"/>\n',
            '  <node type="Sprite" name="s2" file="material/effects/fx_star.png" position="90,110"/>\n']
    tr = [keys("bird", "position", [(0, "0,0"), (0.5, "0,30"), (1, "0,0")], "sineinout"),
          keys("s1", "rotation", [(0, "0"), (1, "72")]), keys("s2", "rotation", [(0, "0"), (1, "-72")])]
    out["story_win.ccbi"] = figure_layout("The winning bird, jumping for joy.", bird, [seq("action", 1, tr)],
                                          sheets=["material/birds/b100101.plist"])
    loop = ['  <node type="Sprite" name="sun" file="material/title/sun.png" position="0,200"/>\n']
    out["story010_End_Loop.ccbi"] = figure_layout("Behind the ending roll: a turning sun.", loop,
                                                  [seq("action", 6, [keys("sun", "rotation", [(0, "0"), (6, "180")])])])
    for lang in ("", "ENG", "JPN"):
        end = "material/story/the_end_JPN.png" if lang == "JPN" else "material/story/the_end.png"
        nodes = [f'  <node type="Sprite" name="end" file="{end}" position="0,700" opacity="0"/>\n',
                 '  <node type="Sprite" name="thanks" file="material/story/thanks.png" position="0,600" opacity="0"/>\n']
        tr = [keys("end", "opacity", [(0, "0"), (2, "255"), (8, "255")]), keys("thanks", "opacity", [(0, "0"), (3, "0"), (5, "255"), (8, "255")])]
        out[f"story010_{lang}.ccbi"] = figure_layout("The ending words.", nodes, [seq("action", 8, tr)])
    return out


def game_over_layer():
    items = [("play_btn", "playBtnCallback", "btn_list_0", "btn_list_1", "-200,0"),
             ("share_btn", "shareBtnCallback", "btn_retry_0", "btn_retry_1", "-70,0"),
             ("ranking_btn", "rankingBtnCallback", "next", "next_down", "60,0"),
             ("ad_btn", "adBtnCallback", "pay_button", "pay_button", "0,-140"),
             ("sound_on_btn", "soundOnBtnCallback", "soundOn", "soundOn", "190,0"),
             ("sound_off_btn", "soundOffBtnCallback", "soundOff", "soundOff", "190,0")]
    nodes = ['  <node type="Menu" name="menu" position="50%,50%">\n']
    for member, sel, normal, selected, pos in items:
        nodes.append(f'    <node type="MenuItemImage" name="{member}" member="{member}" normal="material/{normal}.png" '
                     f'selected="material/{selected}.png" selector="{sel}" position="{pos}"/>\n')
    nodes.append("  </node>\n")
    return figure_layout("The result overlay: the six buttons the overlay places itself.", nodes, [], cls="GameOverLayer",
                         size="screen", manager=False)


def layouts():
    out = {}
    motions = {"stand": "breathe", "fly_1": "bob", "fly_2": "bob", "fly_3": "bob", "fly_5": "alarm", "fly_6": "alarm",
               "fly_7": "bob", "fly_8": "alarm", "fly_9": "bob", "fly_10": "sway", "fly_11": "sway", "fly_12": "sway",
               "hit_1": "shake", "hit_4": "shake", "die_1": "tumble", "die_2": "stars", "die_3": "breathe"}
    for pose, m in motions.items():
        out[f"boss1_{pose}.ccbi"] = monkey_layout(pose, m)
    for name in ("1_A", "1_B", "2"):
        out[f"finalBoss_cannon_{name}.ccbi"] = cannon_layout(name)
    out["finalBoss_cannon_2_C_Indicator.ccbi"] = cannon_layout("2_C", indicator=True)
    for lang in ("", "ENG", "JPN"):
        out[f"splash_{lang}.ccbi"] = title_layout(lang)
    out.update(story_layouts())
    out["ui/GameOverLayer.ccbi"] = game_over_layer()
    return out
