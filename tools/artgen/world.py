"""Stairs, hazards, coins and props: everything the bird meets on the way up."""

import math
import random
from svg import doc, circle, ellipse, rect, path, poly, group, text, puffs, star, gem, coin, heart, f

CLOUD_TINTS = [("@cloud", "@cloudShade"), ("@cloudPink", "@pink"), ("@cloudMint", "@grass"), ("@cloudLemon", "@gold"),
               ("@cloudLilac", "@purple"), ("@skyLight", "@skyDeep"), ("@cloudPink", "@purple"),
               ("@cloudMint", "@teal"), ("@cloudLemon", "@orange"), ("@cloud", "@stone")]


def cloud_bumps(w, h, variant, top=18, scale=1.0):
    """Bumps along the top and a flat base whose upper edge (top + 8) is the surface the bird
    stands on; the bumps rise about 1.5 radii above y = top + 18."""
    rnd = random.Random(variant * 7919 + w)
    n = 5
    bumps = []
    for i in range(n):
        x = 16 + (w - 32) * i / (n - 1)
        r = (rnd.uniform(12, 16) if i in (0, n - 1) else rnd.uniform(16, 22)) * scale
        bumps.append((x, top + 18 - r * 0.5, r))
    bumps.append((6, top + 8, w - 12, h - top - 12, "base"))
    return bumps


def cloud(kind, variant, w=176, h=56):
    fill, shade = CLOUD_TINTS[kind]
    body = puffs(cloud_bumps(w, h, variant + kind * 5), fill, shade)
    return doc(w, h, body)


def moving_cloud():
    w, h = 176, 56
    body = puffs(cloud_bumps(w, h, 3), "@skyLight", "@skyDeep")
    for y in (24, 36):
        body += path(f"M8,{y} L30,{y}", "none", 3, 'opacity="0.6"')
        body += path(f"M{w - 30},{y} L{w - 8},{y}", "none", 3, 'opacity="0.6"')
    body += poly([(62, 30), (76, 21), (76, 39)], "@blue", 2) + poly([(114, 30), (100, 21), (100, 39)], "@blue", 2)
    return doc(w, h, body)


def spring_cloud(pressed):
    # Placed at the stair's base y minus a third of its height: the cloud's surface must be
    # h / 6 - 5 from the top to meet the bird's feet.
    w, h = 176, 110
    surface = h / 6 - 5
    top = surface - 8
    coil_top = surface + 26
    bottom = h - 6 if not pressed else coil_top + 24
    body = ""
    n = 4
    span = bottom - coil_top
    for i in range(n):
        y = coil_top + span * (i + 0.5) / n
        body += ellipse(w / 2, y, 26, max(3, span / n / 2), "none", 5, 'stroke="@redDark"').replace('stroke="@line" ', "", 1)
    body += rect(w / 2 - 34, bottom - 6, 68, 10, "@greyDark", 4, 2)
    body += puffs(cloud_bumps(w, surface + 30, 11, top, 0.62), "@cloudLemon", "@sun")
    body += circle(w / 2, surface + 10, 9, "@red", 2) + path(f"M{w/2-5},{surface + 12} L{w/2},{surface + 6} L{w/2+5},{surface + 12}", "none", 2)
    return doc(w, h, body)


def stone(cracks, magma=False):
    # Placed at base y minus a fifth of its height: the top face sits h * 0.3 - 5 from the top.
    w, h = 176, 80
    fill, dark = ("@magmaDark", "@black") if magma else ("@stone", "@stoneDark")
    outline = [(6, 30), (20, 10), (60, 4), (110, 6), (156, 12), (172, 34), (162, 60), (110, 68), (50, 68), (12, 58)]
    body = poly(outline, fill)
    body += poly([(12, 50), (50, 60), (110, 60), (160, 52), (162, 60), (110, 68), (50, 68), (12, 58)], dark, 0, 'opacity="0.5"')
    body += poly([(26, 16), (60, 10), (100, 12), (70, 20)], "@stoneLight" if not magma else "@magma", 0, 'opacity="0.7"')
    rnd = random.Random(42)
    crack_col = "@lava" if magma else "@line"
    lines = []
    for i in range(cracks):
        x = 20 + (i * 37 + rnd.randint(0, 20)) % 136
        y = 8 + rnd.randint(0, 10)
        d = f"M{x},{y}"
        for _ in range(3):
            x += rnd.randint(-14, 14)
            y += rnd.randint(10, 18)
            d += f" L{x},{min(y, 64)}"
        lines.append(path(d, "none", 3 + (cracks > 5), f'stroke="{crack_col}"').replace('stroke="@line" ', "", 1))
    body += "".join(lines)
    if magma:
        for x, y in ((40, 40), (90, 30), (130, 46)):
            body += ellipse(x, y, 10, 5, "@lava", 0, 'opacity="0.85"')
        body += path("M30,22 L50,36 L46,50 M100,14 L92,34 L110,52 M140,24 L130,40", "none", 4,
                     'stroke="@lava"').replace('stroke="@line" ', "", 1)
    return doc(w, h, group(body, "translate(0,15) scale(1,0.84)"))


def disappear_cloud():
    """A ghost of a cloud: see-through, dashed edge, sparkles - it will not stay."""
    # Placed like a stone (a fifth of its height lower): the surface is h * 0.3 - 5 from the top.
    w, h = 176, 80
    surface = h * 0.3 - 5
    bumps = cloud_bumps(w, surface + 32, 21, surface - 8, 0.8)
    circles = [b for b in bumps if len(b) == 3]
    x0, y0, bw, bh, _ = [b for b in bumps if len(b) == 5][0]
    dash = 'stroke="@purple" stroke-width="6" stroke-dasharray="8 6"'
    edge = "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="none" {dash}/>' for x, y, r in circles)
    edge += f'<rect x="{f(x0)}" y="{f(y0)}" width="{f(bw)}" height="{f(bh)}" rx="{f(bh / 2)}" fill="none" {dash}/>'
    fill = "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="@cloudLilac"/>' for x, y, r in circles)
    fill += f'<rect x="{f(x0)}" y="{f(y0)}" width="{f(bw)}" height="{f(bh)}" rx="{f(bh / 2)}" fill="@cloudLilac"/>'
    body = edge + f'<g opacity="0.85">{fill}</g>'
    for x, y in ((40, surface + 10), (92, surface + 6), (140, surface + 12)):
        body += star(x, y, 7, "@white", 1.5)
    return doc(w, h, body)


def gate_parts():
    out = {}
    out["cloud_stick_bg"] = doc(160, 24, rect(2, 2, 156, 20, "@trunk", 10) + rect(8, 6, 144, 5, "@sand", 3, 0, 'opacity="0.6"'))
    stripes = "".join(poly([(x, 2), (x + 14, 2), (x + 4, 12), (x - 10, 12)], "@black", 0) for x in range(12, 150, 24))
    out["cloud_stick"] = doc(150, 14, rect(1.5, 1.5, 147, 11, "@sun", 5, 2) + stripes + rect(1.5, 1.5, 147, 11, "none", 5, 2))
    out["cloud_stick_t_right"] = doc(36, 36, path("M4,4 L32,4 L32,32 L22,32 L22,14 L4,14 Z", "@greyDark")
                                     + circle(27, 9, 3, "@stoneLight", 1.5))
    out["cloud_stick_v"] = doc(12, 80, rect(1, 1, 10, 78, "@red", 4, 2, 'opacity="0.5"'))
    return out


def fan(direction, doubled=False):
    if direction in ("up", "down"):
        w, h = 160, 40
        body = rect(10, 10, 140, 26, "@greyDark", 8)
        for i in range(6):
            body += rect(20 + i * 21, 14, 12, 18, "@stoneLight", 3, 2)
        ax = 80
        if direction == "up":
            body += poly([(ax - 12, 10), (ax, 0), (ax + 12, 10)], "@crystal", 2)
        else:
            body += poly([(ax - 12, 36), (ax, 40), (ax + 12, 36)], "@crystal", 2)
        return doc(w, h, body)
    w = 120 if doubled else 64
    h = 96
    body = rect(4, 8, 36, 80, "@greyDark", 8)
    body += circle(22, 48, 16, "@stoneLight", 2)
    for a in (0, 120, 240):
        body += group(ellipse(22, 38, 5, 10, "@crystal", 2), f"rotate({a} 22 48)")
    arrows = 2 if doubled else 1
    for i in range(arrows):
        x = 44 + i * 34
        body += path(f"M{x},38 Q{x + 10},30 {x + 18},38 M{x},58 Q{x + 10},50 {x + 18},58", "none", 3,
                     'stroke="@skyDeep"').replace('stroke="@line" ', "", 1)
    svg = doc(w, h, body)
    if direction == "left":
        svg = svg.replace("<circle", "<circle", 1)
        svg = doc(w, h, group(body, f"translate({w},0) scale(-1,1)"))
    return svg


def wall(half=False):
    h = 80 if half else 160
    body = rect(4, 4, 72, h - 8, "@brown", 10)
    for y in range(12, h - 12, 24):
        body += rect(10, y, 28, 18, "@trunk", 4, 2) + rect(42, y + 6 if y + 24 < h - 8 else y, 28, 14, "@trunk", 4, 2)
    return doc(80, h, body)


def wall_body(half=False):
    h = 80 if half else 160
    return doc(80, h, f'<rect width="80" height="{h}" fill="@white" opacity="0.01"/>')


def jellybox():
    body = rect(6, 6, 68, 68, "@purple", 16) + rect(14, 12, 52, 16, "@white", 8, 0, 'opacity="0.35"')
    body += text(40, 58, "?", 44)
    return doc(80, 80, body)


def question():
    return doc(80, 80, '<rect width="80" height="80" fill="@white" opacity="0.01"/>')


def balloon():
    body = path("M40,98 Q36,110 44,122", "none", 2)
    body += ellipse(40, 46, 30, 38, "@red") + poly([(34, 86), (46, 86), (40, 78)], "@red", 2)
    body += ellipse(30, 30, 7, 12, "@white", 0, 'opacity="0.6"')
    return doc(80, 124, body)


def bubble():
    body = circle(40, 40, 36, "@skyLight", 3, 'fill-opacity="0.45" stroke="@skyDeep"').replace('stroke="@line" ', "", 1)
    body += ellipse(26, 24, 10, 6, "@white", 0, 'opacity="0.85" transform="rotate(-30 26 24)"')
    body += circle(54, 58, 4, "@white", 0, 'opacity="0.7"')
    return doc(80, 80, body)


def hp_box(picture):
    if not picture:
        return doc(56, 56, '<rect width="56" height="56" fill="@white" opacity="0.01"/>')
    body = rect(4, 10, 48, 42, "@white", 10) + rect(22, 16, 12, 30, "@red", 2, 0) + rect(13, 25, 30, 12, "@red", 2, 0)
    body += path("M16,10 Q28,0 40,10", "none", 3)
    return doc(56, 56, body)


def magic_bean(kind):
    fill = {"fat": "@orange", "slim": "@teal", "jump": "@purple"}[kind]
    body = ellipse(30, 34, 20, 24, fill) + ellipse(22, 24, 6, 9, "@white", 0, 'opacity="0.6"')
    body += path("M30,10 Q34,2 42,4", "none", 3) + ellipse(42, 6, 6, 3, "@leaf", 2)
    mark = {"fat": text(30, 44, "+", 26), "slim": text(30, 44, "-", 30), "jump": text(30, 44, "^", 26)}[kind]
    return doc(60, 64, body + mark)


def gift_box():
    body = rect(8, 26, 60, 46, "@pink", 8) + rect(4, 16, 68, 16, "@red", 6)
    body += rect(32, 16, 12, 56, "@sun", 2, 2)
    body += path("M38,16 C20,0 14,14 36,16 C58,0 62,14 40,16", "@sun", 2)
    return doc(76, 76, body)


def tv():
    # An old television whose screen shows a little sunny landscape, with a shine across the glass.
    body = rect(6, 14, 76, 58, "@purple", 10) + rect(14, 22, 52, 42, "@sky", 6, 2)
    body += path("M28,14 L20,2 M56,14 L64,2", "none", 3) + circle(20, 2, 2.5, "@sun", 1.5) + circle(64, 2, 2.5, "@sun", 1.5)
    body += circle(54, 34, 6, "@sun", 1.5)
    body += path("M15.5,56 Q28,40 42,52 Q52,44 64.5,52 L64.5,57 Q64.5,62.5 59,62.5 L21,62.5 Q15.5,62.5 15.5,57 Z", "@grass", 0)
    body += path("M20,30 L30,24 M20,38 L38,27", "none", 3, 'stroke="@white" opacity="0.7"').replace('stroke="@line" ', "", 1)
    body += rect(14, 22, 52, 42, "none", 6, 2.5)
    body += circle(74, 32, 3.5, "@red", 1.5) + circle(74, 44, 3.5, "@sun", 1.5)
    body += rect(18, 72, 10, 5, "@purpleDark", 2, 2) + rect(60, 72, 10, 5, "@purpleDark", 2, 2)
    return doc(88, 78, body)


def arrow():
    return doc(60, 80, poly([(30, 76), (4, 40), (18, 40), (18, 4), (42, 4), (42, 40), (56, 40)], "@red"))


def aimmark():
    body = circle(40, 40, 30, "none", 5, 'stroke="@red"').replace('stroke="@line" ', "", 1)
    body += circle(40, 40, 12, "@red", 3)
    body += path("M40,2 L40,20 M40,60 L40,78 M2,40 L20,40 M60,40 L78,40", "none", 5, 'stroke="@red"').replace('stroke="@line" ', "", 1)
    return doc(80, 80, body)


def stopsign():
    pts = [(20 + 16 * math.cos(math.radians(22.5 + 45 * i)), 20 + 16 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    return doc(40, 40, poly(pts, "@red") + rect(10, 17, 20, 6, "@white", 2, 0))


def track_spark():
    body = circle(16, 16, 10, "@sun", 2, 'opacity="0.9"') + circle(16, 16, 5, "@white", 0)
    return doc(32, 32, body)


def banana(k):
    body = path("M10,12 Q30,50 56,30 Q40,40 22,10 Z", "@sun") + path("M8,10 L14,6 L20,10", "none", 3)
    return doc(64, 48, group(body, f"rotate({k * 25} 32 24)"))


def coconut(k):
    body = circle(26, 26, 20, "@brown") + circle(20, 20, 3, "@black", 0) + circle(30, 20, 3, "@black", 0) + circle(25, 28, 3, "@black", 0)
    if k:
        body += path("M12,10 L40,42", "none", 3)
    return doc(52, 52, body)


def bomb(k):
    fuse_col = ["@sun", "@orange", "@red"][k]
    body = circle(30, 36, 22, "@black") + ellipse(22, 28, 6, 4, "@white", 0, 'opacity="0.5"')
    body += rect(24, 8, 12, 10, "@greyDark", 2, 2) + path("M30,8 Q34,0 42,4", "none", 3)
    body += star(44, 5, 5 + k * 2, fuse_col, 1.5)
    return doc(60, 60, body)


def boom():
    pts = [(50 + (46 if i % 2 == 0 else 26) * math.cos(math.radians(i * 22.5)),
            50 + (46 if i % 2 == 0 else 26) * math.sin(math.radians(i * 22.5))) for i in range(16)]
    inner = [(50 + (28 if i % 2 == 0 else 14) * math.cos(math.radians(i * 22.5 + 10)),
              50 + (28 if i % 2 == 0 else 14) * math.sin(math.radians(i * 22.5 + 10))) for i in range(16)]
    return doc(100, 100, poly(pts, "@orange") + poly(inner, "@sun", 2))


def cannon_bomb():
    return doc(44, 44, circle(22, 22, 18, "@greyDark") + ellipse(16, 16, 5, 3, "@white", 0, 'opacity="0.5"'))
