"""Buttons, panels, HUD pieces and icons of the menus and overlays."""

import math
from svg import doc, circle, ellipse, rect, path, poly, group, text, star, gem, coin, heart, button, panel, f

ITEM_COLOURS = ["@red", "@orange", "@gold", "@grass", "@teal", "@blue", "@purple", "@pink"]


def item_icon(n):
    """Rogue item pictures: a round badge with a symbol, colour and symbol by item type."""
    col = ITEM_COLOURS[n % len(ITEM_COLOURS)]
    body = circle(36, 36, 32, col) + circle(36, 36, 24, "@white", 0, 'opacity="0.25"')
    kind = n % 6
    if n == 63:
        body = circle(36, 36, 32, "@stoneLight") + text(36, 50, "?", 40, "@white")
        return doc(72, 72, body)
    if kind == 0:
        body += heart(36, 38, 16)
    elif kind == 1:
        body += star(36, 37, 20, "@sun")
    elif kind == 2:
        body += gem(36, 38, 18)
    elif kind == 3:
        body += path("M26,52 L26,28 Q36,14 46,28 L46,52 Z", "@cloudLemon") + rect(22, 48, 28, 8, "@brown", 3, 2)
    elif kind == 4:
        body += poly([(40, 14), (22, 40), (34, 40), (30, 58), (50, 30), (38, 30)], "@sun")
    else:
        body += circle(36, 36, 16, "@skyLight") + path("M36,26 L36,36 L44,42", "none", 4)
    body += text(58, 64, str(n), 14, "@white", 3)
    return doc(72, 72, body)


def round_switch(symbol, on):
    col = "@grass" if on else "@stone"
    body = circle(40, 40, 34, col) + circle(40, 40, 27, "@white", 0, 'opacity="0.25"')
    if symbol == "sound":
        body += poly([(22, 32), (32, 32), (44, 20), (44, 60), (32, 48), (22, 48)], "@white")
        if on:
            body += path("M50,30 Q58,40 50,50 M54,24 Q66,40 54,56", "none", 4, 'stroke="@white"').replace('stroke="@line" ', "", 1)
    else:
        body += path("M30,54 L30,24 L56,18 L56,48", "none", 5, 'stroke="@white"').replace('stroke="@line" ', "", 1)
        body += ellipse(25, 54, 8, 6, "@white", 2) + ellipse(51, 48, 8, 6, "@white", 2)
    if not on:
        body += path("M16,16 L64,64", "none", 6, 'stroke="@red"').replace('stroke="@line" ', "", 1)
    return doc(80, 80, body)


def mode_button(label, sub, fill):
    w, h = 210, 210
    body = circle(105, 110, 96, "@goldDark") + circle(105, 102, 96, fill)
    body += circle(105, 102, 80, "@white", 0, 'opacity="0.2"')
    body += text(105, 112, label, 34)
    body += text(105, 150, sub, 20, "@cream", 3)
    return doc(w, h, body)


def icon_button(symbol, w=96, h=96, fill="@orange", pressed=False):
    y0 = 4 if pressed else 0
    body = rect(4, 10, w - 8, h - 14, "@goldDark", 22) + rect(4, 4 + y0, w - 8, h - 14, fill, 22)
    cx, cy = w / 2, (h - 10) / 2 + y0 + 2
    if symbol == "list":
        for i in range(3):
            body += rect(cx - 22, cy - 18 + i * 14, 44, 8, "@white", 4, 2)
    elif symbol == "retry":
        body += path(f"M{cx + 18},{cy} A18,18 0 1 1 {cx + 8},{cy - 15}", "none", 6, 'stroke="@white"').replace('stroke="@line" ', "", 1)
        body += poly([(cx + 4, cy - 24), (cx + 18, cy - 16), (cx + 4, cy - 6)], "@white", 2)
    elif symbol == "pause":
        body += rect(cx - 16, cy - 18, 11, 36, "@white", 3, 2) + rect(cx + 5, cy - 18, 11, 36, "@white", 3, 2)
    elif symbol == "next":
        body += poly([(cx - 14, cy - 20), (cx + 18, cy), (cx - 14, cy + 20)], "@white")
    elif symbol == "refresh":
        body += path(f"M{cx - 16},{cy} A16,16 0 1 1 {cx},{cy + 16}", "none", 5, 'stroke="@white"').replace('stroke="@line" ', "", 1)
        body += poly([(cx - 24, cy - 4), (cx - 16, cy + 8), (cx - 8, cy - 4)], "@white", 2)
    return doc(w, h, body)


def bar(w, h, fill, bg=False):
    if bg:
        return doc(w, h, rect(2, 2, w - 4, h - 4, "@greyDark", h / 2 - 2) + rect(6, 6, w - 12, h - 12, "@black", h / 2 - 6, 0, 'opacity="0.35"'))
    return doc(w, h, rect(2, 2, w - 4, h - 4, fill, h / 2 - 2) + rect(8, 5, w - 16, (h - 10) * 0.35, "@white", 3, 0, 'opacity="0.45"'))


def counter_box(kind, w=220, h=96):
    """The HUD boxes at the top centre: counts sit at (78, 69) from their bottom-left."""
    body = rect(4, 4, w - 8, h - 8, "@purpleDark", 26, 3, 'opacity="0.85"') + rect(10, 10, w - 20, 26, "@white", 13, 0, 'opacity="0.15"')
    if kind == "gold":
        body += coin(44, h - 69, 22)
    else:
        body += gem(44, h - 69, 22)
    return doc(w, h, body)


def heart_icon(full):
    return doc(44, 42, heart(22, 20, 18, "@red" if full else "@stoneLight"))


def inner_board(x, y, w, h, fill, border, r=28):
    return (rect(x + 4, y + 8, w - 8, h - 12, "@line", r, 0, 'opacity="0.25"') + rect(x + 4, y + 4, w - 8, h - 12, border, r)
            + rect(x + 16, y + 16, w - 32, h - 36, fill, r * 0.7, 2))


def crown(w=80, h=60):
    body = poly([(8, 52), (6, 16), (24, 32), (40, 6), (56, 32), (74, 16), (72, 52)], "@gold")
    body += rect(8, 46, 64, 10, "@goldDark", 3, 2) + circle(40, 28, 5, "@red", 2)
    return doc(w, h, body)


def timer(bg=False):
    if bg:
        return doc(200, 80, rect(4, 4, 192, 72, "@purpleDark", 30, 3, 'opacity="0.85"'))
    body = circle(40, 44, 30, "@white") + path("M40,44 L40,24 M40,44 L54,50", "none", 4)
    body += rect(32, 6, 16, 8, "@red", 3, 2)
    return doc(80, 80, body)


def pad(k):
    cols = ["@red", "@blue", "@grass", "@gold"]
    body = circle(110, 110, 104, cols[k % 4], 3, 'fill-opacity="0.55"') + circle(110, 110, 70, "@white", 3, 'fill-opacity="0.35"')
    body += text(110, 128, str(k + 1), 52)
    return doc(220, 220, body)


def star_pic(w, shadow=False, perfect=False):
    if shadow:
        return doc(w, w, star(w / 2, w / 2 + 2, w * 0.45, "@greyDark", 3).replace("<polygon", '<polygon opacity="0.45"'))
    body = star(w / 2, w / 2 + 2, w * 0.45, "@gold", 3)
    body += star(w / 2, w / 2 + 2, w * 0.22, "@sun", 0)
    if perfect:
        body = doc(200, 90, rect(4, 14, 192, 62, "@red", 30) + text(100, 58, "PERFECT", 30))
        return body
    return doc(w, w, body)


def label_banner(w, h, label, fill="@red", size=None):
    size = size or int(h * 0.45)
    body = rect(4, 4, w - 8, h - 10, "@line", h / 3, 0, 'opacity="0.2"') + rect(4, 2, w - 8, h - 10, fill, h / 3)
    body += text(w / 2, h / 2 + size * 0.32, label, size)
    return doc(w, h, body)


def board(w, h, fill="@cream", border="@orange"):
    return doc(w, h, panel(w, h, fill, border))


def dot(col="@red"):
    return doc(28, 28, circle(14, 14, 11, col, 2.5) + circle(10, 10, 3, "@white", 0, 'opacity="0.7"'))


def frame_cell(kind):
    if kind == 0:
        return doc(200, 240, rect(4, 4, 192, 232, "@skyDeep", 30) + rect(14, 14, 172, 212, "@skyLight", 22, 2))
    if kind == 1:
        return doc(200, 240, rect(14, 14, 172, 212, "none", 22, 4, 'stroke="@white"').replace('stroke="@line" ', "", 1))
    return doc(180, 180, circle(90, 90, 84, "none", 10, 'stroke="@gold"').replace('stroke="@line" ', "", 1))


def mod_card(rid):
    # The cast picture and bird card: a rounded card of the bird's colour.
    from birds import LOOKS
    body_col = LOOKS.get(rid, LOOKS[100100])[0]
    body = rect(4, 4, 152, 152, "@skyLight", 28) + circle(80, 84, 48, body_col)
    body += circle(96, 70, 9, "@white", 2) + circle(99, 70, 5, "@black", 0) + poly([(124, 80), (142, 86), (124, 92)], "@orange", 2)
    return doc(160, 160, body)


def plain(w, h, col, opacity=1.0, r=0):
    return doc(w, h, f'<rect width="{w}" height="{h}" rx="{r}" fill="{col}" opacity="{opacity}"/>')
