"""The stage map and the pre-play card: the sky behind the board, the six worlds' cards and title
ribbons, the stage plates, the star-award panel and the crystal purse."""

import random
from svg import doc, circle, ellipse, rect, path, poly, group, text, puffs, star, gem, f
import scenery as S

W = 854

# The worlds from the bottom of the map to its top: card colours (top, bottom, border), the
# ribbon's colour.
WORLDS = [
    ("meadow", "@skyLight", "@cloudMint", "@grassDark", "@grass"),
    ("woods", "@cloudMint", "@hillFar", "@leaf", "@teal"),
    ("jelly", "@cloudPink", "@cloudLilac", "@pink", "@pink"),
    ("stone", "@stoneLight", "@cloudLemon", "@stoneDark", "@stoneDark"),
    ("storm", "@skyDeep", "@cloudLilac", "@purpleDark", "@purple"),
    ("volcano", "@dusk", "@cloudLemon", "@magmaDark", "@red"),
]


def _gradient(gid, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">{s}</linearGradient>'


def board_bottom(w=W, h=1138):
    """The foot of the map: meadow hills under an open sky whose top meets the middle tiles."""
    defs = _gradient("bb", [(0, "@sky"), (0.7, "@skyLight"), (1, "@cloudMint")])
    body = f'<rect width="{w}" height="{h}" fill="url(#bb)"/>' + S.soft_clouds(w, h - 300, 81, 5)
    body += ellipse(w * 0.15, h + 30, 340, 230, "@hillFar") + ellipse(w * 0.9, h + 50, 380, 250, "@hill")
    body += ellipse(w * 0.5, h + 90, 520, 230, "@grass")
    rnd = random.Random(82)
    for _ in range(16):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(h - 110, h - 20)
        body += circle(x, y, 6, rnd.choice(["@sun", "@white", "@pink"]), 2) + circle(x, y, 2.5, "@orange", 0)
    return doc(w, h, body, defs)


def board_middle(w=W, h=520):
    """A stretch of sky that repeats upward without a seam."""
    return S.tile(w, h, "@sky", "@skyLight", 83)


def board_top(w=W, h=1138):
    """The top of the map: the sky darkens to a starry night over the volcano world."""
    defs = _gradient("bt", [(0, "@night"), (0.55, "@purple"), (1, "@sky")])
    body = f'<rect width="{w}" height="{h}" fill="url(#bt)"/>'
    rnd = random.Random(84)
    for _ in range(40):
        body += star(rnd.uniform(16, w - 16), rnd.uniform(16, h * 0.55), rnd.uniform(4, 10), "@cloudLemon", 1.5)
    body += circle(w * 0.78, 170, 70, "@cloudLemon", 3) + circle(w * 0.78 + 26, 150, 60, "@night", 0)
    body += S.soft_clouds(w, h, 85, 4, "@white", 0.5)
    return doc(w, h, body, defs)


def _decor(kind, w, h):
    """The world's scenery along the card's sides, kept clear of the plates in the middle."""
    rnd = random.Random(len(kind) * 31)
    out = ""
    for side in (0, 1):
        x0 = 42 if side == 0 else w - 42
        for i in range(3):
            y = 130 + i * (h - 260) / 2
            if kind == "meadow":
                out += ellipse(x0, y + 30, 40, 18, "@grass") + circle(x0 - 8, y + 10, 7, "@sun", 2) + circle(x0 + 10, y + 16, 6, "@pink", 2)
            elif kind == "woods":
                out += rect(x0 - 5, y, 10, 46, "@trunk", 3, 2.5) + circle(x0, y - 6, 28, "@leaf") + circle(x0 + 6, y - 14, 14, "@grass", 0, 'opacity="0.7"')
            elif kind == "jelly":
                col = ["@pink", "@teal", "@gold", "@purple"][(i + side) % 4]
                out += path(f"M{f(x0 - 22)},{f(y + 24)} Q{f(x0 - 24)},{f(y - 18)} {f(x0)},{f(y - 18)} Q{f(x0 + 24)},{f(y - 18)} {f(x0 + 22)},{f(y + 24)} Z", col)
                out += ellipse(x0 - 8, y - 6, 6, 4, "@white", 0, 'opacity="0.7"')
            elif kind == "stone":
                out += poly([(x0 - 30, y + 30), (x0 - 14, y - 20), (x0 + 8, y - 34), (x0 + 30, y + 30)], "@stone") + path(f"M{f(x0 - 4)},{f(y - 20)} L{f(x0 + 4)},{f(y)} L{f(x0 - 6)},{f(y + 14)}", "none", 2.5)
            elif kind == "storm":
                out += puffs([(x0 - 16, y, 16), (x0 + 4, y - 10, 20), (x0 + 20, y, 14), (x0, y + 6, 16)], "@cloudLilac", "@purple")
                out += poly([(x0 - 2, y + 14), (x0 + 10, y + 14), (x0 + 2, y + 30), (x0 + 12, y + 30), (x0 - 6, y + 54), (x0, y + 34), (x0 - 10, y + 34)], "@sun", 2)
            else:
                out += poly([(x0 - 34, y + 34), (x0 - 10, y - 22), (x0 + 10, y - 22), (x0 + 34, y + 34)], "@stoneDark")
                out += poly([(x0 - 10, y - 22), (x0 + 10, y - 22), (x0 + 6, y - 6), (x0 - 6, y - 6)], "@magma", 2)
                out += circle(x0 + rnd.uniform(-6, 6), y - 34, 6, "@lava", 0, 'opacity="0.8"')
    return out


def group_card(k, w=700, h=680):
    kind, top, bottom, border, _ = WORLDS[k]
    defs = _gradient(f"gc{k}", [(0, top), (1, bottom)])
    body = rect(8, 14, w - 16, h - 20, "@line", 46, 0, 'opacity="0.22"')
    body += rect(8, 8, w - 16, h - 20, border, 46, 4)
    body += f'<rect x="22" y="22" width="{w - 44}" height="{h - 48}" rx="36" fill="url(#gc{k})"/>'
    body += rect(22, 22, w - 44, h - 48, "none", 36, 2, 'opacity="0.4"')
    body += _decor(kind, w, h)
    return doc(w, h, body, defs)


def group_title(k, w=460, h=110):
    _, _, _, border, fill = WORLDS[k]
    body = rect(10, 14, w - 20, h - 20, "@line", h / 3, 0, 'opacity="0.2"')
    body += poly([(4, 22), (46, 22), (46, h - 18), (4, h - 18), (22, (h - 4) / 2)], border)
    body += poly([(w - 4, 22), (w - 46, 22), (w - 46, h - 18), (w - 4, h - 18), (w - 22, (h - 4) / 2)], border)
    body += rect(30, 8, w - 60, h - 24, fill, (h - 24) / 2.4)
    body += rect(44, 16, w - 88, (h - 24) * 0.3, "@white", 10, 0, 'opacity="0.3"')
    body += star(96, h / 2 - 4, 24, "@sun") + star(w - 96, h / 2 - 4, 24, "@sun")
    body += text(w / 2, h / 2 + 18, str(k + 1), 58, "@white", 7)
    return doc(w, h, body)


def stage_plate(pressed=False, locked=False, w=600, h=150):
    """A stage button: a plate 84 high around y = 100 from the bottom (stars at x 40-138, the title
    centred at x 295, the number badge at x 548); the rest of the picture is clear so the plates of
    the stages above and below fit in."""
    dy = 6 if pressed else 0
    top = h - 142 + dy
    ph = 84
    # The map puts a locked plate 28 further right: it is drawn 28 shorter, so both end alike.
    right = w - 6 - (28 if locked else 0)
    badge_x = 548 - (28 if locked else 0)
    if locked:
        fill, border, tray, badge = ("@stone" if pressed else "@stoneLight"), "@stoneDark", "@stoneLight", "@stoneDark"
    else:
        fill, border, tray, badge = ("@cloudLemon" if pressed else "@cream"), "@orange", "@sand", "@orange"
    body = ""
    if not pressed:
        body += rect(8, top + 8, right - 8, ph, "@line", ph / 2, 0, 'opacity="0.22"')
    body += rect(6, top, right - 6, ph, fill, ph / 2, 4, f'stroke="{border}"').replace('stroke="@line" ', "", 1)
    body += rect(18, top + 10, right - 30, ph * 0.28, "@white", ph * 0.14, 0, 'opacity="0.45"')
    if locked:
        # The padlock where the stars would be.
        lx, ly = 89 - 28, top + ph / 2
        body += path(f"M{f(lx - 12)},{f(ly - 4)} L{f(lx - 12)},{f(ly - 14)} Q{f(lx)},{f(ly - 34)} {f(lx + 12)},{f(ly - 14)} L{f(lx + 12)},{f(ly - 4)}", "none", 6)
        body += rect(lx - 20, ly - 6, 40, 30, "@gold", 7, 3) + circle(lx, ly + 6, 4, "@line", 0)
    else:
        body += rect(12, top + 8, 162, ph - 16, tray, (ph - 16) / 2, 2.5, 'opacity="0.9"')
    body += circle(badge_x, top + ph / 2, 34, badge, 3)
    return doc(w, h, body)


def award_panel(w=740, h=150):
    body = rect(6, 12, w - 12, h - 16, "@line", 40, 0, 'opacity="0.25"')
    body += rect(6, 6, w - 12, h - 16, "@purpleDark", 40, 4)
    body += rect(22, 16, w - 44, 30, "@white", 15, 0, 'opacity="0.14"')
    return doc(w, h, body)


def award_bar(fill, w=420, h=40):
    if fill is None:
        return doc(w, h, rect(2, 2, w - 4, h - 4, "@black", h / 2 - 2, 3, 'fill-opacity="0.45"'))
    return doc(w, h, rect(5, 5, w - 10, h - 10, fill, (h - 10) / 2, 0)
               + rect(12, 8, w - 24, (h - 16) * 0.4, "@white", 4, 0, 'opacity="0.5"'))


def purse(w=200, h=110):
    """The crystal counter at the top of the map: the gem and the count on a line 69 up from the
    picture's bottom, where the map puts its label."""
    line = h - 69
    body = rect(4, line - 34, w - 8, 68, "@purpleDark", 30, 3, 'opacity="0.9"')
    body += rect(16, line - 28, w - 32, 16, "@white", 8, 0, 'opacity="0.15"')
    body += gem(44, line + 2, 22)
    return doc(w, h, body)


def card_backdrop(w=640, h=1138):
    """The pre-play card's screen: the map's sky with clouds, a rising row of cloud stairs and the
    meadow, quiet enough for the card in front of it."""
    defs = _gradient("cb", [(0, "@skyDeep"), (0.65, "@skyLight"), (1, "@cloudMint")])
    body = f'<rect width="{w}" height="{h}" fill="url(#cb)"/>' + S.soft_clouds(w, h, 86, 9, "@white", 0.7)
    for i in range(5):
        x = 90 + (i * 173) % (w - 180)
        y = h - 170 - i * 190
        body += puffs([(x - 46, y, 20), (x - 14, y - 12, 27), (x + 20, y - 8, 24), (x + 48, y, 18), (x, y + 8, 24)],
                      "@cloud", "@cloudShade")
    body += ellipse(w * 0.2, h + 40, 300, 190, "@hillFar") + ellipse(w * 0.85, h + 60, 320, 210, "@hill")
    body += rect(0, h - 70, w, 70, "@grass", 0, 0)
    return doc(w, h, body, defs)
