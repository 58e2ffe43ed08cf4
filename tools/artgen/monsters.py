"""The monster birds: one figure per monster bird id, in the poses of every bird (birds.POSES),
facing right in a 96 x 96 frame with the feet 16 pixels above the bottom edge.

A monster wears one of two uniforms and switches between them: the armed one (warm reds, spikes
down its back, a frown and fangs) hits back when the player runs into it; the harmless one (cool
pastels, round eyes, a smile) can be beaten for free. What steers a monster shows in a mark both of
its uniforms share: horns (it hops about), a helmet (it stands guard), a snail shell (it stops and
goes), swept-back crest feathers (it chases the player). The spawner carries an egg in a nest and
the turret a small cannon; neither ever attacks."""

import math
from svg import circle, ellipse, path, poly, group, doc, f

# id: (uniform, mark, body, belly, wing)
MONSTERS = {
    100300: ("armed", "horns", "@red", "@lava", "@redDark"),
    100301: ("calm", "horns", "@cloudLilac", "@white", "@purple"),
    100302: ("calm", "helmet", "@teal", "@cloudMint", "@leaf"),
    100305: ("armed", "helmet", "@magma", "@lava", "@magmaDark"),
    100303: ("calm", "shell", "@crystal", "@white", "@blue"),
    100306: ("armed", "shell", "@redDark", "@pink", "@magmaDark"),
    100304: ("calm", "crest", "@pink", "@cloudPink", "@purple"),
    100307: ("armed", "crest", "@orange", "@lava", "@redDark"),
    100308: ("immune", "nest", "@grass", "@cloudMint", "@grassDark"),
    100309: ("immune", "cannon", "@stone", "@stoneLight", "@stoneDark"),
}


def _legs(cx, cy, ry, legs, tuck, colour):
    out = []
    foot_y = 80
    if tuck:
        out.append(ellipse(cx - 6, cy + ry - 1, 6, 4, colour, 2))
        out.append(ellipse(cx + 6, cy + ry - 1, 6, 4, colour, 2))
        return out
    for dx, lift in legs:
        fx, fy = cx + dx, foot_y - lift
        out.append(path(f"M{f(cx + dx * 0.5)},{f(cy + ry - 4)} L{f(fx)},{f(fy)}", "none", 4,
                        f'stroke="{colour}"').replace('stroke="@line" ', "", 1))
        # Three little claws.
        out.append(ellipse(fx + 3, fy, 7, 3.5, colour, 2))
    return out


def _spikes(cx, cy, rx, ry, colour):
    """A row of spikes over the back, from the head to the tail."""
    out = []
    for a in (-120, -145, -170):
        t = math.radians(a)
        bx, by = cx + rx * math.cos(t), cy + ry * math.sin(t)
        nx, ny = math.cos(t), math.sin(t)
        tx, ty = -ny, nx
        out.append(poly([(bx + tx * 6 - nx * 2, by + ty * 6 - ny * 2), (bx + nx * 12, by + ny * 12),
                         (bx - tx * 6 - nx * 2, by - ty * 6 - ny * 2)], colour, 2))
    return out


def _mark_back(mark, armed, cx, cy, rx, ry, wing):
    """What the mark puts over the back, in front of the body."""
    out = []
    if mark == "shell":
        sx, sy = cx - rx * 0.5, cy - ry * 0.5
        out.append(circle(sx, sy, 16, "@sand" if not armed else "@brown"))
        out.append(path(f"M{f(sx)},{f(sy)} m-2,0 a3,3 0 1 1 4,2 a7,7 0 1 1 -9,-6 a11,11 0 1 1 14,10", "none", 2.5))
        if armed:
            for a in (-150, -100, -50):
                t = math.radians(a)
                bx, by = sx + 16 * math.cos(t), sy + 16 * math.sin(t)
                out.append(poly([(bx - 4, by + 2), (bx + 8 * math.cos(t), by + 8 * math.sin(t)), (bx + 4, by + 2)],
                                "@stoneLight", 2))
    if mark == "crest":
        # Feathers swept back from the head: the chaser runs with its head down.
        for k, (dy, ln) in enumerate(((-4, 26), (2, 22), (8, 16))):
            x0, y0 = cx + 2, cy - ry + 4 + dy
            out.append(path(f"M{f(x0)},{f(y0)} Q{f(x0 - ln * 0.6)},{f(y0 - 10 + k * 3)} {f(x0 - ln)},{f(y0 - 4 + k * 4)} "
                            f"Q{f(x0 - ln * 0.5)},{f(y0 + 2)} {f(x0)},{f(y0 + 6)} Z", wing, 2.5))
    return out


def _mark_front(mark, armed, cx, cy, rx, ry):
    """What the mark puts on top of the body."""
    out = []
    top = cy - ry
    if mark == "horns":
        if armed:
            out.append(poly([(cx - 16, top + 8), (cx - 24, top - 12), (cx - 6, top + 3)], "@stoneLight", 2.5))
            out.append(poly([(cx + 4, top + 3), (cx + 12, top - 14), (cx + 16, top + 6)], "@stoneLight", 2.5))
        else:
            out.append(ellipse(cx - 13, top + 2, 5, 7, "@stoneLight", 2.5))
            out.append(ellipse(cx + 9, top + 1, 5, 7, "@stoneLight", 2.5))
    elif mark == "helmet":
        colour = "@greyDark" if armed else "@stone"
        out.append(path(f"M{f(cx - 22)},{f(top + 12)} Q{f(cx - 20)},{f(top - 8)} {f(cx + 2)},{f(top - 8)} "
                        f"Q{f(cx + 22)},{f(top - 6)} {f(cx + 22)},{f(top + 10)} Z", colour, 3))
        out.append(path(f"M{f(cx - 22)},{f(top + 11)} L{f(cx + 22)},{f(top + 9)}", "none", 4,
                        'stroke="@stoneLight"').replace('stroke="@line" ', "", 1))
        if armed:
            out.append(poly([(cx - 5, top - 6), (cx, top - 20), (cx + 5, top - 6)], "@stoneLight", 2.5))
        else:
            out.append(circle(cx, top - 9, 4, "@sun", 2.5))
    elif mark == "nest":
        out.append(ellipse(cx - 2, top - 8, 11, 14, "@cream", 2.5))
        for dx, dy in ((-5, -14), (3, -6), (-6, -3)):
            out.append(circle(cx - 2 + dx, top + dy, 2, "@leaf", 0))
        out.append(path(f"M{f(cx - 18)},{f(top)} Q{f(cx - 2)},{f(top + 12)} {f(cx + 14)},{f(top)} "
                        f"L{f(cx + 12)},{f(top + 6)} Q{f(cx - 2)},{f(top + 16)} {f(cx - 16)},{f(top + 6)} Z", "@trunk", 2.5))
    elif mark == "cannon":
        out.append(group(path(f"M{f(cx - 6)},{f(top + 6)} L{f(cx - 6)},{f(top - 14)} L{f(cx + 8)},{f(top - 14)} "
                              f"L{f(cx + 8)},{f(top + 6)} Z", "@greyDark", 3)
                         + ellipse(cx + 1, top - 14, 8, 4, "@black", 2.5), f"rotate(20 {f(cx)} {f(top + 4)})"))
        out.append(ellipse(cx - 4, top + 6, 14, 6, "@stoneDark", 2.5))
    return out


def _eye(uniform, eye, ex, ey):
    out = []
    if eye in ("open", "wide"):
        r = 7.5 if eye == "wide" else 6.5
        if uniform == "armed":
            # Narrowed by the frown.
            out.append(path(f"M{f(ex - r)},{f(ey - 1)} A{f(r)},{f(r)} 0 0 0 {f(ex + r)},{f(ey - 3)} Z", "@white", 2))
            out.append(circle(ex + 2, ey + 1.5, r * 0.45, "@redDark", 0))
        else:
            out.append(circle(ex, ey, r + 0.5, "@white", 2))
            out.append(circle(ex + 1.5, ey + 0.5, r * 0.6, "@black", 0))
            out.append(circle(ex + 3.5, ey - 2, 2, "@white", 0))
    elif eye == "closed":
        out.append(path(f"M{f(ex - 6)},{f(ey)} Q{f(ex)},{f(ey + 5)} {f(ex + 6)},{f(ey)}", "none", 3))
    elif eye == "happy":
        out.append(path(f"M{f(ex - 6)},{f(ey + 2)} Q{f(ex)},{f(ey - 6)} {f(ex + 6)},{f(ey + 2)}", "none", 3))
    else:
        out.append(path(f"M{f(ex - 5)},{f(ey - 5)} L{f(ex + 5)},{f(ey + 5)} M{f(ex + 5)},{f(ey - 5)} L{f(ex - 5)},{f(ey + 5)}",
                        "none", 3))
    if uniform == "armed" and eye != "x":
        out.append(path(f"M{f(ex - 9)},{f(ey - 12)} L{f(ex + 8)},{f(ey - 5)}", "none", 5))
    return out


def monster_svg(rid, pose):
    from birds import pose_shape
    uniform, mark, body, belly, wing = MONSTERS[rid]
    armed = uniform == "armed"
    cx, cy, rx, ry, tilt, wing_angle, legs, eye, tuck = pose_shape(pose)
    if mark == "nest":
        rx += 3  # the spawner is a stout bird
    out = []
    out += _legs(cx, cy, ry, legs, tuck, "@greyDark" if armed else "@orange")
    # Tail: a forked one for the armed uniform.
    if armed:
        out.append(poly([(cx - rx + 4, cy - 4), (cx - rx - 16, cy - 14), (cx - rx - 6, cy), (cx - rx - 16, cy + 12),
                         (cx - rx + 4, cy + 6)], wing))
    else:
        out.append(ellipse(cx - rx - 4, cy, 11, 8, wing))
    if armed:
        out += _spikes(cx, cy, rx, ry, "@stoneLight")
    out.append(ellipse(cx, cy, rx, ry, body))
    out.append(ellipse(cx + 6, cy + 8, rx * 0.6, ry * 0.55, belly, 0))
    out += _mark_back(mark, armed, cx, cy, rx, ry, wing)
    if not armed:
        out.append(ellipse(cx + 14, cy + 5, 5, 3.5, "@pink", 0, 'opacity="0.8"'))
    if mark == "cannon":
        # A target ring on the belly: what it fires comes from here.
        out.append(circle(cx + 6, cy + 8, 6, "none", 2.5))
    ex, ey = cx + 10, cy - 7
    out += _eye(uniform, eye, ex, ey)
    bx = cx + rx - 3
    if eye in ("x", "wide"):
        out.append(poly([(bx - 2, cy - 4), (bx + 13, cy - 1), (bx - 2, cy + 1)], "@sun", 2))
        out.append(poly([(bx - 2, cy + 3), (bx + 10, cy + 6), (bx - 2, cy + 8)], "@sun", 2))
    else:
        out.append(poly([(bx - 2, cy - 4), (bx + 14, cy + 1), (bx - 2, cy + 6)], "@sun", 2))
        if armed:
            out.append(poly([(bx + 1, cy + 4), (bx + 4, cy + 10), (bx + 6, cy + 3)], "@white", 1.5))
        elif uniform == "calm":
            out.append(path(f"M{f(cx + 10)},{f(cy + 8)} Q{f(cx + 15)},{f(cy + 12)} {f(cx + 20)},{f(cy + 8)}", "none", 2.5))
    wx, wy = cx - 6, cy + 2
    if armed:
        w = path(f"M{f(wx)},{f(wy - 6)} L{f(wx - 14)},{f(wy + 20)} L{f(wx - 6)},{f(wy + 14)} L{f(wx - 2)},{f(wy + 22)} "
                 f"L{f(wx + 4)},{f(wy + 12)} Z", wing)
    else:
        w = ellipse(wx - 4, wy + 6, 10, 15, wing)
    out.append(group(w, f"rotate({wing_angle} {f(wx)} {f(wy)})"))
    out += _mark_front(mark, armed, cx, cy, rx, ry)
    svg = "".join(out)
    if tilt:
        svg = group(svg, f"rotate({tilt} {cx} {cy})")
    return doc(96, 96, svg)
