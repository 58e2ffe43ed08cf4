"""The bird figures: one look per layout id, ten poses each, drawn facing right in a 96 x 96
frame with the feet 16 pixels above the bottom edge (the bird's 64 x 64 body box is centred)."""

import math
from svg import doc, circle, ellipse, path, poly, group, f, LINE
import monsters

# id: (body, belly, wing, crest, extra) - extra: "crown", "scarf", ""
LOOKS = {
    100100: ("@sun", "@cream", "@gold", None, ""),
    100101: ("@sun", "@cream", "@gold", "@red", ""),
    100200: ("@blue", "@skyLight", "@blueDark", "@sun", ""),
    100201: ("@pink", "@cream", "@red", "@purple", ""),
    100202: ("@teal", "@cloudMint", "@leaf", "@orange", ""),
    100049: ("@grass", "@cream", "@grassDark", None, "scarf"),
    100050: ("@orange", "@cream", "@red", None, "scarf"),
    100051: ("@crystal", "@white", "@blue", None, "scarf"),
    100052: ("@cloudLilac", "@white", "@purple", None, "scarf"),
    100055: ("@lava", "@cream", "@orange", "@red", "scarf"),
    100044: ("@red", "@cream", "@redDark", "@sun", ""),
    100501: ("@purple", "@cloudLilac", "@purpleDark", "@pink", ""),
    100039: ("@grass", "@cream", "@leaf", "@red", ""),
    100037: ("@white", "@cloudShade", "@stone", "@red", ""),
    100500: ("@night", "@skyLight", "@black", "@crystal", ""),
    100502: ("@orange", "@cream", "@brown", "@leaf", ""),
    100043: ("@cloudPink", "@white", "@pink", "@red", "crown"),
    100040: ("@crystal", "@white", "@crystalDark", "@blue", ""),
    100036: ("@brown", "@sand", "@trunk", "@orange", ""),
    100057: ("@black", "@grey", "@greyDark", "@red", "crown"),
    100084: ("@gold", "@cream", "@goldDark", "@purple", "crown"),
    109999: ("@grey", "@white", "@greyDark", None, ""),
}
# The monster birds are drawn by monsters.py; they are listed here so that every look is made.
for rid in range(100300, 100310):
    LOOKS[rid] = None

POSES = ["stand1", "stand2", "run1", "run2", "run3", "jump1", "jump2", "fly1", "fly2", "drop", "hit"]


def pose_shape(pose):
    """Where a pose puts the body: centre, radii, tilt, wing angle, legs, eye and whether the feet
    are tucked in. Every bird figure, monsters included, shares these poses."""
    cx, cy = 48, 45
    rx, ry = 27, 24
    tilt = 0
    wing_angle = 10
    legs = [(-8, 0), (8, 0)]  # (x offset of foot, lift)
    eye = "open"
    tuck = False
    if pose.startswith("run"):
        k = int(pose[-1])
        tilt = 8
        cy += [-2, 0, -3][k - 1]
        legs = [[(-17, 4), (13, 0)], [(-3, 0), (4, 7)], [(15, 0), (-15, 6)]][k - 1]
        wing_angle = [-10, 15, 0][k - 1]
    elif pose == "jump1":
        ry, rx, cy = 27, 24, 42
        legs = [(-6, 10), (6, 10)]
        wing_angle = -35
        tilt = -6
    elif pose == "jump2":
        rx, ry, cy = 27, 24, 44
        tuck = True
        wing_angle = -70
        eye = "happy"
    elif pose.startswith("fly"):
        tuck = True
        cy = 44
        wing_angle = -60 if pose == "fly1" else 40
        tilt = 6
    elif pose == "drop":
        cy = 42
        legs = [(-9, 0), (9, 0)]
        wing_angle = -95
        eye = "wide"
    elif pose == "hit":
        rx, ry, cy = 31, 21, 56
        legs = [(-12, 0), (12, 0)]
        wing_angle = 35
        eye = "x"
        tilt = -10
    elif pose == "stand2":
        eye = "closed"
    return cx, cy, rx, ry, tilt, wing_angle, legs, eye, tuck


def bird_svg(rid, pose):
    if rid in monsters.MONSTERS:
        return monsters.monster_svg(rid, pose)
    body, belly, wing, crest, extra = LOOKS[rid]
    cx, cy, rx, ry, tilt, wing_angle, legs, eye, tuck = pose_shape(pose)
    out = []
    # legs and feet below the body
    foot_y = 80
    if not tuck:
        for dx, lift in legs:
            fx, fy = cx + dx, foot_y - lift
            out.append(path(f"M{f(cx + dx * 0.5)},{f(cy + ry - 4)} L{f(fx)},{f(fy)}", "none", 4,
                            'stroke="@orange"') .replace('stroke="@line" ', '', 1))
            out.append(ellipse(fx + 3, fy, 7, 3.5, "@orange", 2))
    else:
        out.append(ellipse(cx - 6, cy + ry - 1, 6, 4, "@orange", 2))
        out.append(ellipse(cx + 6, cy + ry - 1, 6, 4, "@orange", 2))
    # tail
    out.append(poly([(cx - rx + 4, cy - 2), (cx - rx - 14, cy - 12), (cx - rx - 10, cy + 2), (cx - rx - 14, cy + 12),
                     (cx - rx + 4, cy + 8)], wing))
    # crest
    if crest:
        out.append(path(f"M{f(cx - 4)},{f(cy - ry + 4)} C{f(cx - 10)},{f(cy - ry - 14)} {f(cx + 2)},{f(cy - ry - 16)} "
                        f"{f(cx + 2)},{f(cy - ry - 4)} C{f(cx + 6)},{f(cy - ry - 14)} {f(cx + 16)},{f(cy - ry - 8)} "
                        f"{f(cx + 8)},{f(cy - ry + 4)} Z", crest))
    # body and belly
    out.append(ellipse(cx, cy, rx, ry, body))
    out.append(ellipse(cx + 6, cy + 8, rx * 0.6, ry * 0.55, belly, 0))
    # cheek
    out.append(ellipse(cx + 14, cy + 4, 5, 3.5, "@pink", 0, 'opacity="0.7"'))
    # eye
    ex, ey = cx + 10, cy - 7
    if eye == "open" or eye == "wide":
        r = 7.5 if eye == "wide" else 6.5
        out.append(circle(ex, ey, r, "@white", 2))
        out.append(circle(ex + 2, ey, r * 0.55, "@black", 0))
        out.append(circle(ex + 3.5, ey - 2, 1.6, "@white", 0))
    elif eye == "closed":
        out.append(path(f"M{f(ex - 6)},{f(ey)} Q{f(ex)},{f(ey + 5)} {f(ex + 6)},{f(ey)}", "none", 3))
    elif eye == "happy":
        out.append(path(f"M{f(ex - 6)},{f(ey + 2)} Q{f(ex)},{f(ey - 6)} {f(ex + 6)},{f(ey + 2)}", "none", 3))
    else:
        out.append(path(f"M{f(ex - 5)},{f(ey - 5)} L{f(ex + 5)},{f(ey + 5)} M{f(ex + 5)},{f(ey - 5)} L{f(ex - 5)},{f(ey + 5)}",
                        "none", 3))
    # beak
    bx = cx + rx - 3
    if eye == "x" or eye == "wide":
        out.append(poly([(bx - 2, cy - 4), (bx + 13, cy - 1), (bx - 2, cy + 1)], "@orange", 2))
        out.append(poly([(bx - 2, cy + 3), (bx + 10, cy + 6), (bx - 2, cy + 8)], "@orange", 2))
    else:
        out.append(poly([(bx - 2, cy - 4), (bx + 14, cy + 1), (bx - 2, cy + 6)], "@orange", 2))
    # wing, turned about its shoulder
    wx, wy = cx - 6, cy + 2
    w = ellipse(wx - 4, wy + 6, 10, 15, wing)
    out.append(group(w, f"rotate({wing_angle} {f(wx)} {f(wy)})"))
    if extra == "scarf":
        out.append(path(f"M{f(cx + 2)},{f(cy + 12)} Q{f(cx + 14)},{f(cy + 18)} {f(cx + 24)},{f(cy + 8)} L{f(cx + 26)},{f(cy + 14)} "
                        f"Q{f(cx + 14)},{f(cy + 26)} {f(cx)},{f(cy + 18)} Z", "@red", 2))
    if extra == "crown":
        cxr, cyr = cx - 2, cy - ry - 2
        out.append(poly([(cxr - 11, cyr + 6), (cxr - 12, cyr - 8), (cxr - 5, cyr - 1), (cxr, cyr - 11), (cxr + 5, cyr - 1),
                         (cxr + 12, cyr - 8), (cxr + 11, cyr + 6)], "@gold", 2))
    body_svg = "".join(out)
    if tilt:
        body_svg = group(body_svg, f"rotate({tilt} {cx} {cy})")
    return doc(96, 96, body_svg)


def size_sprite(n):
    """The hidden body sprite "Bird%d.png": it only gives a bird its 64 x 64 size."""
    return doc(64, 64, f'<rect x="0" y="0" width="64" height="64" fill="@white" opacity="0.01"/>')


def bird_layout(rid):
    sheet = f"material/birds/b{rid}.plist"
    fr = lambda p: f"b{rid}_{p}.png"

    def frames(times_frames):
        return "".join(f'      <key time="{t}" value="{fr(p)}"/>\n' for t, p in times_frames)

    def seq(name, dur, frame_keys, extra=""):
        return (f'  <sequence name="{name}" duration="{dur}">\n    <track node="body" property="frame">\n'
                f"{frames(frame_keys)}    </track>\n{extra}  </sequence>\n")

    def track(prop, keys, ease=None):
        ks = "".join(f'      <key time="{t}" value="{v}"' + (f' ease="{ease}"' if ease else "") + "/>\n"
                     for t, v in keys)
        return f'    <track node="body" property="{prop}">\n{ks}    </track>\n'

    s = []
    s.append('<?xml version="1.0" encoding="UTF-8"?>\n')
    s.append(f'<!-- Bird figure {rid}: the body is centred on the bird, its feet at y = -32. -->\n')
    s.append('<layout version="1" class="AnimationUtil" size="0,0" autoplay="stand">\n')
    s.append(f'  <sheet file="{sheet}"/>\n  <manager member="mAnimationManager"/>\n')
    s.append(f'  <node type="Sprite" name="body" frame="{fr("stand1")}" position="0,0"/>\n')
    s.append('  <node type="Sprite" name="track" file="material/b100001_track.png" position="-30,-8" '
             'visible="false" member="track"/>\n')
    s.append(seq("stand", 1.6, [(0, "stand1"), (1.4, "stand2"), (1.5, "stand1")],
                 track("scale", [(0, "1,1"), (0.8, "1.04,0.96"), (1.6, "1,1")], "sineinout")))
    s.append(seq("run", 0.36, [(0, "run1"), (0.09, "run2"), (0.18, "run3"), (0.27, "run2")],
                 track("position", [(0, "0,0"), (0.09, "0,3"), (0.18, "0,0"), (0.27, "0,3"), (0.36, "0,0")])))
    s.append(seq("jump1", 0.45, [(0, "jump1"), (0.3, "fly1")],
                 track("scale", [(0, "0.9,1.12"), (0.15, "1.05,0.97"), (0.45, "1,1")], "out")))
    s.append(seq("jump2", 0.45, [(0, "jump2"), (0.38, "fly1")],
                 track("rotation", [(0, "0"), (0.38, "-360"), (0.45, "-360")], "out")))
    s.append(seq("fly", 0.3, [(0, "fly1"), (0.15, "fly2")],
                 track("position", [(0, "0,2"), (0.15, "0,-2"), (0.3, "0,2")], "sineinout")))
    s.append(seq("drop", 0.4, [(0, "drop")],
                 track("rotation", [(0, "-6"), (0.2, "6"), (0.4, "-6")], "sineinout")))
    s.append(seq("hit", 0.4, [(0, "hit")],
                 track("position", [(0, "-4,0"), (0.05, "4,0"), (0.1, "-3,0"), (0.15, "3,0"), (0.2, "0,0")])
                 + track("scale", [(0, "1.15,0.85"), (0.25, "1,1")], "backout")))
    s.append("</layout>\n")
    return "".join(s)


def inner(svg_text):
    """The drawing of a picture without its <svg> root, to place it inside another picture."""
    start = svg_text.index(">", svg_text.index("<svg")) + 1
    return svg_text[start:svg_text.rindex("</svg>")]
