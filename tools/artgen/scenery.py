"""Backgrounds, splashes and screen frames."""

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


def boss_bg(n, frame, w=640, h=600):
    sets = [("@night", "@purple"), ("@magmaDark", "@orange"), ("@skyDeep", "@cloudMint"),
            ("@purpleDark", "@pink"), ("@black", "@night"), ("@redDark", "@dusk")]
    top, bottom = sets[(n - 1) % 6]
    if frame == 2:
        top = bottom = top
    if frame == 0:
        top = bottom
    defs, bg = sky_gradient(w, h, top, bottom, "b")
    body = bg + soft_clouds(w, h, n * 10 + frame, 5, "@white", 0.25)
    if frame == 1:
        body += castle(w, h)
        body += circle(w / 2, h * 0.35, 80, "@cloudLemon", 0, 'opacity="0.35"')
    rnd = random.Random(n * 3 + frame)
    for _ in range(10):
        body += star(rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), rnd.uniform(3, 7), "@cloudLemon", 0)
    return doc(w, h, body, defs)
