"""Buttons, panels, HUD pieces and icons of the menus and overlays."""

import math
from svg import doc, circle, ellipse, rect, path, poly, group, text, star, gem, coin, heart, button, panel, f

ITEM_COLOURS = ["@red", "@orange", "@gold", "@grass", "@teal", "@blue", "@purple", "@pink"]


# Rogue item pictures by item type: (symbol, badge colour, one round only, small label).
ITEMS = {
    1: ("jump", "@grass", False, "+1"), 2: ("jump", "@grass", True, "+1"), 3: ("run", "@orange", False, ""),
    4: ("wing", "@skyDeep", False, ""), 5: ("wing", "@blue", False, "+"), 6: ("fist", "@red", False, "+1"),
    7: ("fist", "@red", False, "+2"), 8: ("fist", "@redDark", False, "+3"), 9: ("clock", "@teal", False, "-"),
    10: ("clock", "@purple", False, ""), 11: ("coin", "@gold", False, "+"), 12: ("rock", "@stoneDark", False, ""),
    13: ("ghost", "@purple", False, ""), 14: ("spring", "@orange", False, ""), 15: ("heart", "@pink", False, "+1"),
    16: ("small", "@teal", True, ""), 17: ("magnet", "@red", True, ""), 18: ("shield", "@blue", True, ""),
    19: ("shield", "@orange", True, ""), 20: ("shield", "@purple", True, ""), 21: ("coin", "@gold", True, "x2"),
    22: ("heart", "@red", False, "+1"), 23: ("heart", "@redDark", False, "ALL"), 24: ("kick", "@purpleDark", False, ""),
    26: ("fist", "@orange", False, ""), 28: ("slash", "@skyDeep", False, ""), 30: ("fist", "@gold", False, ""),
    32: ("fang", "@redDark", False, ""), 34: ("pick", "@brown", False, ""), 36: ("split", "@teal", False, ""),
    38: ("snow", "@skyDeep", False, ""), 40: ("gem", "@blue", False, "x2"), 42: ("coin", "@orange", True, "100"),
}


def item_symbol(kind):
    W = 'stroke="@white"'
    line = lambda d, w=5: path(d, "none", w, W).replace('stroke="@line" ', "", 1)
    if kind == "jump":
        return poly([(36, 14), (54, 34), (43, 34), (43, 56), (29, 56), (29, 34), (18, 34)], "@white")
    if kind == "run":
        return line("M16,30 L30,30 M12,40 L28,40 M16,50 L30,50") + path("M34,22 L52,22 L58,44 L36,50 Z", "@white", 3)
    if kind == "wing":
        return path("M14,44 C20,20 44,14 58,18 C52,26 50,30 56,32 C48,36 46,40 50,44 C38,50 24,50 14,44 Z", "@white")
    if kind == "fist":
        return fist(36, 37)
    if kind == "clock":
        return circle(36, 36, 18, "@white") + path("M36,36 L36,24 M36,36 L45,41", "none", 4)
    if kind == "coin":
        return coin(36, 36, 17)
    if kind == "rock":
        return poly([(16, 44), (22, 26), (40, 20), (56, 30), (54, 50), (28, 54)], "@stone") + path("M34,22 L38,36 L30,44 M46,28 L42,40", "none", 3)
    if kind == "ghost":
        return path("M20,56 L20,32 A16,16 0 0 1 52,32 L52,56 L46,50 L40,56 L34,50 L28,56 Z", "@white") + circle(30, 34, 3, "@line", 0) + circle(42, 34, 3, "@line", 0)
    if kind == "spring":
        return (path("M24,50 Q36,44 48,50 M24,40 Q36,34 48,40 M24,30 Q36,24 48,30", "none", 5, 'stroke="@white"').replace('stroke="@line" ', "", 1)
                + path("M16,16 L56,56", "none", 6, 'stroke="@red"').replace('stroke="@line" ', "", 1))
    if kind == "heart":
        return heart(36, 38, 16)
    if kind == "small":
        return circle(36, 38, 8, "@white") + line("M16,16 L26,26 M56,16 L46,26 M16,56 L26,46 M56,56 L46,46", 4)
    if kind == "magnet":
        return path("M22,18 L22,38 A14,14 0 0 0 50,38 L50,18 L42,18 L42,38 A6,6 0 0 1 30,38 L30,18 Z", "@red") + rect(22, 14, 8, 8, "@white", 1, 2) + rect(42, 14, 8, 8, "@white", 1, 2)
    if kind == "shield":
        return path("M36,14 L54,20 C54,38 48,50 36,58 C24,50 18,38 18,20 Z", "@white") + path("M36,22 L46,26 C46,38 42,44 36,50 Z", "@cloudShade", 0)
    if kind == "kick":
        return path("M18,22 L34,38 L54,38 L54,50 L30,50 L14,30 Z", "@white")
    if kind == "slash":
        return path("M14,54 Q34,18 58,14 Q40,32 14,54 Z", "@white")
    if kind == "fang":
        return path("M18,22 L54,22 L46,30 L42,52 L36,32 L30,52 L26,30 Z", "@white")
    if kind == "pick":
        return rect(33, 26, 6, 32, "@trunk", 2, 2.5) + path("M14,28 Q36,10 58,28 L54,32 Q36,20 18,32 Z", "@stoneLight")
    if kind == "split":
        return poly([(36, 14), (44, 30), (36, 36), (28, 30)], "@white") + poly([(22, 40), (30, 44), (26, 58), (16, 50)], "@white") + poly([(50, 40), (56, 50), (46, 58), (42, 44)], "@white")
    if kind == "snow":
        return "".join(group(rect(34, 14, 4, 44, "@white", 2, 2), f"rotate({a} 36 36)") for a in (0, 60, 120))
    if kind == "gem":
        return gem(36, 37, 17)
    return ""


def fist(cx, cy):
    return (rect(cx - 16, cy - 13, 28, 26, "@white", 8) + path(f"M{cx - 9},{cy - 13} L{cx - 9},{cy} M{cx - 2},{cy - 13} L{cx - 2},{cy}"
            f" M{cx + 5},{cy - 13} L{cx + 5},{cy}", "none", 2.5) + rect(cx + 10, cy - 6, 10, 16, "@cloudShade", 4, 2.5))


def item_icon(n, label_ja=None):
    if n not in ITEMS:
        return doc(72, 72, circle(36, 36, 32, "@stoneLight") + text(36, 50, "?", 40, "@white"))
    kind, col, one_round, label = ITEMS[n]
    label = label_ja or label
    body = circle(36, 36, 32, col) + circle(36, 36, 25, "@white", 0, 'opacity="0.18"') + item_symbol(kind)
    if label:
        body += text(58, 66, label, 15 if len(label) < 3 else 12, "@white", 3)
    if one_round:
        body += circle(13, 13, 10, "@sun", 2) + text(13, 18, "1", 13, "@line", 0)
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


def daily_button(label, sub, fill):
    """A pill under the title: the day's climb. The date is written over it by the game."""
    w, h = 300, 112
    body = rect(6, 12, w - 12, h - 16, "@goldDark", 44) + rect(6, 6, w - 12, h - 16, fill, 44)
    body += rect(18, 12, w - 36, 26, "@white", 13, 0, 'opacity="0.22"')
    body += text(w / 2, 52, label, 32)
    body += text(w / 2, 84, sub, 19, "@cream", 3)
    return doc(w, h, body)


def icon_button(symbol, w=96, h=96, fill="@orange", pressed=False, clear_top=0):
    if clear_top:
        return doc(w, h + clear_top, group(inner_svg(icon_button(symbol, w, h, fill, pressed)), f"translate(0,{clear_top})"))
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
    # Opaque: the avatar's sparkles and the sky behind stay behind it.
    body = rect(4, 4, w - 8, h - 8, "@purpleDark", 26, 3) + rect(10, 10, w - 20, 26, "@white", 13, 0, 'opacity="0.15"')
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


def hud_tab(kind, w=190, h=74):
    """The stage play boxes of the clock and of the coins eaten: a rounded tab whose left end, with
    its icon, sits over the side of the play frame; the count is centred near (95, 37)."""
    if kind == "clock":
        body = rect(3, 3, w - 6, h - 6, "@purpleDark", 30, 3) + rect(10, 9, w - 20, 18, "@white", 9, 0, 'opacity="0.18"')
        body += circle(30, h / 2, 20, "@white", 3) + path(f"M30,{h / 2} L30,{h / 2 - 12} M30,{h / 2} L39,{h / 2 + 5}", "none", 3)
        body += rect(24, h / 2 - 27, 12, 6, "@red", 2, 2)
    else:
        body = rect(3, 3, w - 6, h - 6, "@gold", 30, 3) + rect(11, 11, w - 22, h - 22, "@cloudLemon", 22, 2)
        body += coin(30, h / 2, 19)
    return doc(w, h, body)


def timer(bg=False):
    if bg:
        return hud_tab("clock")
    body = circle(40, 44, 30, "@white") + path("M40,44 L40,24 M40,44 L54,50", "none", 4)
    body += rect(32, 6, 16, 8, "@red", 3, 2)
    return doc(80, 80, body)


def pad(k):
    cols = ["@red", "@blue", "@grass", "@gold"]
    body = circle(110, 110, 104, cols[k % 4], 3, 'fill-opacity="0.55"') + circle(110, 110, 70, "@white", 3, 'fill-opacity="0.35"')
    body += text(110, 128, str(k + 1), 52)
    return doc(220, 220, body)


def star_pic(w, shadow=False, perfect=False, word="PERFECT"):
    if shadow:
        return doc(w, w, star(w / 2, w / 2 + 2, w * 0.45, "@greyDark", 3).replace("<polygon", '<polygon opacity="0.45"'))
    body = star(w / 2, w / 2 + 2, w * 0.45, "@gold", 3)
    body += star(w / 2, w / 2 + 2, w * 0.22, "@sun", 0)
    if perfect:
        # A small sticker, tilted, that sits on the corner of a board beside its title.
        badge = rect(8, 16, 124, 44, "@red", 22) + star(22, 38, 13, "@sun", 2)
        badge += text(78, 47, word, 20 if word.isascii() else 15)
        return doc(140, 76, group(badge, "rotate(-10 70 38)"))
    return doc(w, w, body)


def label_banner(w, h, label, fill="@red", size=None):
    size = size or int(h * 0.45)
    body = rect(4, 4, w - 8, h - 10, "@line", h / 3, 0, 'opacity="0.2"') + rect(4, 2, w - 8, h - 10, fill, h / 3)
    body += text(w / 2, h / 2 + size * 0.32, label, size)
    return doc(w, h, body)


def board(w, h, fill="@cream", border="@orange"):
    return doc(w, h, panel(w, h, fill, border))


def mod_card(rid):
    # The cast picture and bird card: the bird standing on a rounded card.
    import birds
    body = rect(4, 4, 152, 152, "@skyLight", 28) + ellipse(80, 128, 44, 8, "@cloudShade", 0)
    body += group(birds.inner(birds.bird_svg(rid, "stand1")), "translate(8,4) scale(1.5)")
    return doc(160, 160, body)


def notice_band(w=64, h=120):
    """The band behind a notice over play, stretched to the screen's width: cream with plum rims,
    so that the notice's outlined letters read over sky, trees and clouds alike."""
    return doc(w, h, f'<rect y="8" width="{w}" height="{h - 16}" fill="@cream" opacity="0.92"/>'
               f'<rect y="6" width="{w}" height="6" fill="@line"/><rect y="{h - 12}" width="{w}" height="6" fill="@line"/>')


def plain(w, h, col, opacity=1.0, r=0):
    return doc(w, h, f'<rect width="{w}" height="{h}" rx="{r}" fill="{col}" opacity="{opacity}"/>')


def inner_svg(svg):
    """The drawing of a picture made by doc(), without its <svg> wrapper."""
    start = svg.index(">", svg.index("<svg")) + 1
    return svg[start:svg.rindex("</svg>")]


def roulette_board():
    """The ability roulette's board: a gold frame with marquee lights, a 4 x 4 grid of cell wells
    (cells at 86, 220, 360, 494 across and 96, 230, 370, 504 down) and a strip at the bottom for the
    crystal price and the roll button."""
    w, h = 580, 680
    body = rect(4, 10, w - 8, h - 12, "@line", 44, 0, 'opacity="0.25"')
    body += rect(4, 4, w - 8, h - 12, "@gold", 44, 3)
    body += rect(22, 22, w - 44, h - 140, "@purpleDark", 30, 3)
    body += rect(30, 30, w - 60, h - 156, "@purple", 24, 0)
    for x in (86, 220, 360, 494):
        for y in (96, 230, 370, 504):
            body += rect(x - 60, y - 60, 120, 120, "@white", 26, 2.5, 'fill-opacity="0.22"')
    # Marquee lights along the frame.
    for i in range(12):
        x = 40 + i * (w - 80) / 11
        body += circle(x, 13, 5, "@sun" if i % 2 == 0 else "@cream", 1.5)
    for i in range(1, 14):
        y = 13 + i * (h - 150) / 14
        for x in (13, w - 13):
            body += circle(x, y, 5, "@sun" if i % 2 == 0 else "@cream", 1.5)
    # The bottom strip.
    body += rect(40, h - 112, w - 80, 90, "@cream", 30, 3)
    return doc(w, h, body)


def progress_bar(w, h, fill):
    """A thin rounded bar; the results crop it from the left for a line's progress."""
    return doc(w, h, rect(1.5, 1.5, w - 3, h - 3, fill, (h - 3) / 2, 2.5)
               + rect(6, 3.5, w - 12, (h - 7) * 0.35, "@white", 2, 0, 'opacity="0.4"'))


def icon_pill(w, h, icon, fill, dark, flat=False):
    """A small raised button with a picture on it and no words (its face lies in the top h - 8);
    flat: the same shape pressed into the page, not to be pressed (half see-through)."""
    if flat:
        body = rect(3, 3, w - 6, h - 12, fill, h * 0.3, 3, 'stroke-dasharray="7 5"') + rect(10, 8, w - 20, 6, dark, 3, 0, 'opacity="0.35"')
        return doc(w, h, group(body + icon, "", 'opacity="0.75"'))
    body = rect(3, 9, w - 6, h - 12, dark, h * 0.3) + rect(3, 3, w - 6, h - 12, fill, h * 0.3)
    body += rect(12, 8, w - 24, (h - 12) * 0.28, "@white", h * 0.1, 0, 'opacity="0.3"')
    return doc(w, h, body + icon)


def monkey_face(cx, cy, r, beaten=False):
    """A boss's round face: ears, muzzle and eyes (crossed out once beaten)."""
    out = circle(cx - r * 0.95, cy - r * 0.2, r * 0.38, "@brown", 2) + circle(cx + r * 0.95, cy - r * 0.2, r * 0.38, "@brown", 2)
    out += circle(cx, cy, r, "@brown", 2.5) + ellipse(cx, cy + r * 0.22, r * 0.72, r * 0.6, "@sand", 0)
    ey = cy - r * 0.12
    for dx in (-r * 0.32, r * 0.32):
        if beaten:
            k = r * 0.14
            out += path(f"M{f(cx + dx - k)},{f(ey - k)} L{f(cx + dx + k)},{f(ey + k)} M{f(cx + dx + k)},{f(ey - k)} "
                        f"L{f(cx + dx - k)},{f(ey + k)}", "none", 2.5)
        else:
            out += circle(cx + dx, ey, r * 0.13, "@line", 0)
    return out


def boss_track(w, h, places, first=115, step=90):
    """The boss progress: a rounded track, a boss's face at each place, a start flag at its left."""
    body = rect(3, 8, w - 6, h - 12, "@line", (h - 12) / 2, 0, 'opacity="0.25"')
    body += rect(3, 4, w - 6, h - 12, "@purpleDark", (h - 12) / 2, 3)
    body += rect(14, h / 2 - 4, w - 28, 6, "@purple", 3, 0)
    for j in range(places):
        x = first + step * j
        body += circle(x, h / 2 - 2, h * 0.36, "@purple", 2.5) + monkey_face(x, h / 2 - 1, h * 0.22)
    return doc(w, h, body)


def boss_passed(s):
    """Covers a place of the boss track once its boss is beaten: a gold ring and the beaten face."""
    body = circle(s / 2, s / 2, s * 0.44, "@gold", 3) + monkey_face(s / 2, s / 2 + 1, s * 0.24, True)
    body += poly([(s * 0.62, s * 0.9), (s * 0.76, s * 0.64), (s * 0.96, s * 0.78)], "@grass", 2)
    return doc(s, s, body)


def gain_board(w, h, right=None):
    """The run's crystal gain: a board from w / 6 to 10 short of the collect button (at w / 2 + 80),
    its gem at 176, "x" and the count beside it (set by the results at 220 and 258)."""
    right = right if right is not None else w / 2 + 70
    left = w / 6
    body = rect(left, 8, right - left, h - 12, "@line", 26, 0, 'opacity="0.25"')
    body += rect(left, 4, right - left, h - 12, "@blue", 26, 3)
    body += rect(left + 10, 14, right - left - 20, h - 32, "@skyLight", 18, 2)
    body += gem(176, h / 2 - 2, 24)
    return doc(w, h, body)
