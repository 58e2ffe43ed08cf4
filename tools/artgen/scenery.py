"""Backgrounds, splashes and screen frames."""

import math
import random
from svg import doc, circle, ellipse, rect, path, poly, group, text, puffs, star, f


def sky_gradient(w, h, top, bottom, gid="g"):
    defs = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return defs, f'<rect width="{w}" height="{h}" fill="url(#{gid})"/>'


def soft_clouds(w, h, seed, n=6, fill="@white", opacity=0.8):
    # Kept clear of the top and bottom edges, so tiles stacked upward meet without a seam.
    rnd = random.Random(seed)
    out = ""
    for _ in range(n):
        x, y, s = rnd.uniform(0, w), rnd.uniform(70, h - 70), rnd.uniform(0.6, 1.4)
        bumps = [(x - 30 * s, y, 22 * s), (x, y - 12 * s, 30 * s), (x + 32 * s, y, 22 * s), (x, y + 6 * s, 24 * s)]
        out += f'<g opacity="{opacity}">' + "".join(
            f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(r)}" fill="{fill}"/>' for bx, by, r in bumps) + "</g>"
    return out


def tile(w, h, top, bottom, seed, layers=""):
    # The colour runs top -> bottom -> top, so a column of tiles repeats smoothly.
    defs = (f'<linearGradient id="t{seed}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="0.5" stop-color="{bottom}"/><stop offset="1" stop-color="{top}"/></linearGradient>')
    bg = f'<rect width="{w}" height="{h}" fill="url(#t{seed})"/>'

    return doc(w, h, bg + soft_clouds(w, h, seed) + layers, defs)


def side_trees(w, h, seed, colour="@leaf", light="@grass"):
    """Trees along both edges of a tile that repeats upward: trunks run through the whole height."""
    rnd = random.Random(seed)
    out = rect(-10, -10, 46, h + 20, "@trunk", 0, 3) + rect(w - 36, -10, 46, h + 20, "@trunk", 0, 3)
    for side in (0, 1):
        for i in range(5):
            r = rnd.uniform(50, 64)
            y = min(max((i + 0.5) * h / 5 + rnd.uniform(-20, 20), r + 4), h - r - 4)
            x = 30 if side == 0 else w - 30
            out += circle(x, y, r, colour) + circle(x + (12 if side == 0 else -12), y - 12, r * 0.55, light, 0, 'opacity="0.7"')
    return out


def hills(w, h, seed):
    rnd = random.Random(seed)
    out = ""
    for i in range(4):
        y = (i + 0.5) * h / 4
        side = i % 2
        x = -40 if side == 0 else w + 40
        out += ellipse(x, y, 160, min(90, y - 4, h - y - 4), "@hill" if i % 2 else "@hillFar")
    return out


def volcano(w, h):
    out = ""
    for y in (h * 0.25, h * 0.75):
        out += poly([(-20, y + 120), (60, y - 60), (100, y - 60), (180, y + 120)], "@stoneDark")
        out += poly([(60, y - 60), (100, y - 60), (92, y - 20), (68, y - 20)], "@magma", 2)
        out += poly([(w + 20, y + 40), (w - 70, y - 120), (w - 100, y - 120), (w - 180, y + 40)], "@stoneDark")
    return out


def castle(w, h):
    out = ""
    for y in (0, h / 2):
        out += rect(-6, y + 40, 70, h / 2 - 40, "@stone", 0) + rect(w - 64, y + 40, 70, h / 2 - 40, "@stone", 0)
        for x in (0, 24, 48):
            out += rect(x - 6, y + 24, 18, 20, "@stone", 2, 3)
            out += rect(w - 64 + x, y + 24, 18, 20, "@stone", 2, 3)
        out += rect(16, y + 120, 24, 40, "@night", 10, 3) + rect(w - 42, y + 120, 24, 40, "@night", 10, 3)
    return out


def transparent_tile(w, h, layers):
    return doc(w, h, layers)


def splash(k, w=854, h=1138):
    """Transit pictures: the sky with a scene from the climb, one per number."""
    scenes = [("@sky", "@skyLight"), ("@dusk", "@cloudPink"), ("@skyDeep", "@cloudMint"),
              ("@night", "@purple"), ("@sky", "@cloudLemon"), ("@purple", "@dusk")]
    top, bottom = scenes[(k - 1) % len(scenes)]
    defs, bg = sky_gradient(w, h, top, bottom, "s")
    body = bg + soft_clouds(w, h, k * 13, 10)
    rnd = random.Random(k)
    # a column of cloud stairs climbing through the picture
    for i in range(7):
        x = 120 + (i * 211 + k * 57) % (w - 240)
        y = h - 120 - i * 150
        bumps = [(x - 60, y, 26), (x - 20, y - 14, 34), (x + 24, y - 10, 30), (x + 60, y, 24), (x, y + 10, 30)]
        body += puffs(bumps, "@cloud", "@cloudShade")
    if k % 2 == 0:
        body += circle(w * 0.8, h * 0.14, 70, "@sun") + circle(w * 0.8, h * 0.14, 50, "@cloudLemon", 0, 'opacity="0.6"')
    else:
        for _ in range(12):
            body += star(rnd.uniform(40, w - 40), rnd.uniform(40, h * 0.5), rnd.uniform(6, 14), "@cloudLemon", 2)
    body += rect(0, h - 60, w, 60, "@grass", 0) + rect(0, h - 60, w, 10, "@grassDark", 0, 0)
    import birds
    rid = [100101, 100200, 100201, 100202, 100044, 100501][(k - 1) % 6]
    pose = ["jump2", "fly1", "run1", "jump1", "fly2", "drop"][(k - 1) % 6]
    body += f'<g transform="translate({w / 2 - 240},{h * 0.42 - 240}) scale(5)">' + birds.inner(birds.bird_svg(rid, pose)) + "</g>"
    return doc(w, h, body, defs)


def title_bg(w=854, h=1138):
    defs, bg = sky_gradient(w, h, "@skyDeep", "@skyLight", "tb")
    body = bg + soft_clouds(w, h, 5, 12)
    body += ellipse(w * 0.2, h + 40, 360, 220, "@hill") + ellipse(w * 0.85, h + 60, 380, 240, "@hillFar")
    body += rect(0, h - 90, w, 90, "@grass", 0)
    return doc(w, h, body, defs)


def play_frame(w=854, h=1138):
    margin = (w - 640) / 2
    body = ""
    for x0 in (0, w - margin):
        body += rect(x0 - 3, -3, margin + 6, h + 6, "@purpleDark", 0)
        for y in range(0, h, 90):
            body += circle(x0 + margin / 2, y + 45, 20, "@purple", 2) + star(x0 + margin / 2, y + 45, 10, "@cloudLemon", 2)
    body += rect(margin - 6, -3, 8, h + 6, "@gold", 0, 2) + rect(w - margin - 2, -3, 8, h + 6, "@gold", 0, 2)
    return doc(w, h, body)


# The boss backgrounds, one sky per boss stage, each darker and stranger than the last. Three
# pictures stack: 0 below the arena, 1 behind it, 2 above it; the colour runs on across the joins.
BOSS_SKIES = {
    1: ["@cloudLilac", "@pink", "@dusk", "@dusk"],            # a twilight over the tree tops
    2: ["@purple", "@orange", "@magma", "@magmaDark"],        # a sunset over red mesas
    3: ["@night", "@blueDark", "@skyDeep", "@blueDark"],      # a storm at sea
    4: ["@black", "@purpleDark", "@purple", "@purpleDark"],   # floating crystals
    5: ["@black", "@black", "@night", "@night"],              # an aurora over a ringed moon
    6: ["@black", "@black", "@redDark", "@magmaDark"],        # an eclipse and broken rocks
}


def unlined(svg):
    return svg.replace('stroke="@line" ', "", 1)


def boss_bg(n, frame, w=640, h=600):
    n = (n - 1) % 6 + 1
    colours = BOSS_SKIES[n]
    top, bottom = colours[2 - frame], colours[3 - frame]
    defs, body = sky_gradient(w, h, top, bottom, f"b{n}{frame}")
    rnd = random.Random(n * 7 + frame)
    stars = {1: 6, 2: 8, 3: 0, 4: 24, 5: 40, 6: 18}[n]
    if frame == 2 or n >= 4:
        for _ in range(stars if frame == 2 else stars // 2):
            x, y = rnd.uniform(12, w - 12), rnd.uniform(12, h - 12)
            if n == 6:
                body += circle(x, y, rnd.uniform(1.5, 3), "@dusk", 0)
            else:
                body += star(x, y, rnd.uniform(2.5, 6), "@cloudLemon", 0)
    if n == 1:
        if frame == 2:
            body += circle(470, 330, 90, "@cloudLemon", 0, 'opacity="0.9"') + circle(500, 300, 24, "@sand", 0, 'opacity="0.5"')
        if frame == 1:
            body += soft_clouds(w, h, 11, 4, "@cloudPink", 0.7)
            for x in range(-20, w + 60, 70):
                body += circle(x, h - 20 + (x * 17) % 30, 56 + (x * 7) % 20, "@purpleDark", 0, 'opacity="0.55"')
            for x, y in ((120, 220), (330, 160), (520, 260)):
                body += rect(x - 10, y - 16, 20, 28, "@sun", 8, 2.5, 'opacity="0.9"') + rect(x - 6, y - 22, 12, 6, "@goldDark", 2, 2)
        if frame == 0:
            body += rect(0, 0, w, h, "@purpleDark", 0, 0, 'opacity="0.55"')
    elif n == 2:
        if frame == 2:
            body += soft_clouds(w, h, 21, 3, "@pink", 0.5)
        if frame == 1:
            body += circle(320, 420, 130, "@sun", 0, 'opacity="0.85"') + circle(320, 420, 160, "@sun", 0, 'opacity="0.25"')
            body += rect(-4, 470, w + 8, h - 466, "@redDark", 0, 3)
            body += path("M0,472 L0,430 L70,430 L90,380 L190,380 L210,440 L290,440 L300,472 Z", "@magmaDark", 3)
            body += path(f"M{w},472 L{w},400 L560,400 L545,350 L430,350 L410,450 L360,450 L350,472 Z", "@magmaDark", 3)
        if frame == 0:
            body += rect(0, 0, w, h, "@redDark", 0, 0)
    elif n == 3:
        for _ in range(5 if frame > 0 else 2):
            x, y = rnd.uniform(0, w), rnd.uniform(60, h - 60)
            body += '<g opacity="0.8">' + puffs([(x - 50, y, 40), (x, y - 20, 56), (x + 56, y, 42), (x, y + 12, 46)], "@greyDark", None, 2) + "</g>"
        if frame >= 1:
            x0 = 180 if frame == 1 else 470
            body += poly([(x0, 40), (x0 + 40, 40), (x0 + 16, 170), (x0 + 60, 170), (x0 - 10, 380), (x0 + 8, 220), (x0 - 30, 220)], "@sun", 3, 'opacity="0.55"')
        for _ in range(30):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            body += f'<path d="M{f(x)},{f(y)} l-8,26" stroke="@skyLight" stroke-width="2" opacity="0.5"/>'
        if frame == 0:
            body += path(f"M0,{h} L0,120 Q80,80 160,120 T320,120 T480,120 T640,120 L640,{h} Z", "@blueDark", 3, 'opacity="0.9"')
    elif n == 4:
        for _ in range(7):
            x, y, r = rnd.uniform(30, w - 30), rnd.uniform(60, h - 60), rnd.uniform(14, 34)
            body += poly([(x, y - r * 1.6), (x + r * 0.7, y), (x, y + r * 1.6), (x - r * 0.7, y)], "@crystal", 3, 'opacity="0.85"')
            body += poly([(x, y - r * 1.6), (x + r * 0.7, y), (x, y)], "@white", 0, 'opacity="0.45"')
        if frame == 1:
            for x, y in ((110, 420), (500, 360)):
                body += path(f"M{x - 80},{y} Q{x},{y - 30} {x + 80},{y} L{x + 30},{y + 90} L{x},{y + 140} L{x - 30},{y + 90} Z", "@stoneDark", 3)
                body += rect(x - 70, y - 12, 140, 12, "@grassDark", 6, 2.5)
    elif n == 5:
        if frame >= 1:
            for k, col in enumerate(("@teal", "@cloudMint", "@crystal")):
                y0 = 160 + 70 * k + (60 if frame == 2 else 0)
                body += unlined(path(f"M-20,{y0} C140,{y0 - 120} 300,{y0 + 100} 460,{y0 - 40} S640,{y0 - 60} 680,{y0 - 20}", "none", 26,
                                     f'stroke="{col}" opacity="0.35"'))
        if frame == 1:
            body += circle(180, 430, 70, "@stoneLight", 3) + circle(160, 410, 14, "@stone", 0) + circle(206, 450, 10, "@stone", 0)
            body += unlined(ellipse(180, 430, 128, 22, "none", 6, 'stroke="@cloudLemon" opacity="0.8"'))
    else:
        if frame == 2:
            body += circle(330, 330, 120, "@red", 0, 'opacity="0.35"') + circle(330, 330, 92, "@magma", 0, 'opacity="0.6"')
            body += circle(330, 330, 80, "@black", 3)
            for a in range(0, 360, 30):
                ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
                cb, sb = math.cos(math.radians(a + 20)), math.sin(math.radians(a + 20))
                body += unlined(path(f"M{f(330 + 100 * ca)},{f(330 + 100 * sa)} l{f(30 * cb)},{f(30 * sb)}", "none", 4,
                                     'stroke="@lava" opacity="0.7"'))
        for _ in range(5):
            x, y, r = rnd.uniform(20, w - 20), rnd.uniform(60, h - 60), rnd.uniform(16, 40)
            body += poly([(x - r, y - r * 0.3), (x - r * 0.3, y - r * 0.8), (x + r, y - r * 0.4), (x + r * 0.6, y + r * 0.6),
                          (x - r * 0.5, y + r * 0.7)], "@greyDark", 3)
            body += unlined(path(f"M{f(x - r * 0.2)},{f(y - r * 0.6)} l{f(r * 0.3)},{f(r * 0.5)}", "none", 2.5, 'stroke="@lava"'))
        if frame == 1:
            body += unlined(path("M320,300 m-200,0 a200,200 0 1,1 400,0 a160,160 0 1,1 -320,0 a120,120 0 1,1 240,0", "none", 5,
                                 'stroke="@magma" opacity="0.35"'))
    return doc(w, h, body, defs)
