"""The bird selection and the bird confirm dialog: the grove behind the grid, the bird cells (card,
inner panel with the ring's track, progress ring, plate), the dialog's board with its sky window,
the ability slots (track, fill, mask, unlock button) and the first-clear panel.

Sizes follow the screens' layouts: a cell is 206 x 172 on a 180-unit row pitch with the bird 14
above its middle; the board is 640 wide so that its slots at w / 2 -/+ 145 are 260 x 80 with the
re-roll button at their right end; the preview bird stands at 202 from the board's top."""

import random
from svg import doc, circle, ellipse, rect, path, poly, group, text, puffs, star, f
import scenery as S

CELL_W, CELL_H = 206, 172
BIRD_RISE = 14
RING_R = 56
SLOT_W, SLOT_H = 260, 80
BOARD_W, BOARD_H = 640, 860


def grove(w=854, h=1138):
    """Behind the grid: a clearing in a leafy wood under a bright sky, the trees framing the sides."""
    defs, bg = S.sky_gradient(w, h, "@skyDeep", "@skyLight", "gv")
    body = bg + S.soft_clouds(w, h - 260, 27, 9)
    body += ellipse(w * 0.25, h + 20, 420, 250, "@hillFar") + ellipse(w * 0.8, h + 40, 420, 260, "@hill")
    body += rect(-4, h - 110, w + 8, 114, "@grass", 0)
    rnd = random.Random(28)
    for side in (0, 1):
        x0 = 34 if side == 0 else w - 34
        body += rect(x0 - 20, -10, 40, h + 20, "@trunk", 0, 3)
        for i in range(7):
            r = rnd.uniform(58, 76)
            y = 80 + i * (h - 200) / 6 + rnd.uniform(-24, 24)
            x = x0 + (18 if side == 0 else -18) * rnd.uniform(-0.5, 1)
            body += circle(x, y, r, "@leaf") + circle(x + (16 if side == 0 else -16), y - 16, r * 0.55, "@grass", 0, 'opacity="0.7"')
    for _ in range(22):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(h - 96, h - 14)
        body += circle(x, y, 6, rnd.choice(["@sun", "@white", "@pink"]), 2) + circle(x, y, 2.5, "@orange", 0)
    return doc(w, h, body, defs)


def cell_card():
    """The cell frame: a cream card with a plum outline and a soft shadow under it."""
    w, h = CELL_W, CELL_H
    body = rect(4, 8, w - 8, h - 10, "@line", 26, 0, 'opacity="0.25"')
    body += rect(3, 3, w - 6, h - 9, "@cream", 26, 3)
    return doc(w, h, body)


def cell_inner():
    """The inner panel, white so that the tier's tint colours it, with the faint track of the ring."""
    w, h = CELL_W, CELL_H
    cx, cy = w / 2, (h - 6) / 2 - BIRD_RISE
    body = rect(12, 11, w - 24, h - 26, "@white", 20, 2.5)
    body += circle(cx, cy, RING_R, "none", 10, 'stroke="@stoneLight" opacity="0.8"').replace('stroke="@line" ', "", 1)
    return doc(w, h, body)


def cell_ring():
    """The progress ring: a radial progress display uncovers it clockwise from the top."""
    s = 2 * RING_R + 16
    c = s / 2
    body = circle(c, c, RING_R, "none", 12)
    body += circle(c, c, RING_R, "none", 8, 'stroke="@gold"').replace('stroke="@line" ', "", 1)
    return doc(s, s, body)


def plate():
    """The bird's plate: a round sky-blue perch with the shadow of its feet."""
    s = 2 * RING_R - 8
    c = s / 2
    body = circle(c, c, c - 3, "@skyLight", 3) + circle(c, c, c - 12, "@white", 0, 'opacity="0.5"')
    body += ellipse(c, c + 34, 26, 6, "@cloudShade", 0)
    return doc(s, s, body)


def reward_dot():
    return doc(28, 28, circle(14, 14, 11, "@red", 2.5) + circle(10, 10, 3.5, "@white", 0, 'opacity="0.8"'))


def board():
    """The dialog's board: cream with a gold rim, a sky window at the top where the bird stands on a
    cloud, a band under the window that heads the ability slots."""
    w, h = BOARD_W, BOARD_H
    defs, _ = S.sky_gradient(w, h, "@sky", "@skyLight", "bw")
    body = rect(4, 10, w - 8, h - 12, "@line", 40, 0, 'opacity="0.25"')
    body += rect(4, 4, w - 8, h - 12, "@gold", 40, 3)
    body += rect(18, 18, w - 36, h - 40, "@cream", 30, 2.5)
    # The window: its cloud floor lies under the bird's feet (266 from the top).
    body += f'<rect x="34" y="34" width="{w - 68}" height="228" rx="24" fill="url(#bw)" stroke="@line" stroke-width="3"/>'
    body += S.soft_clouds(w - 80, 180, 41, 3).replace("<g ", '<g transform="translate(40,30)" ', 3)
    body += puffs([(w / 2 - 110, 262, 26), (w / 2 - 60, 250, 34), (w / 2, 246, 40), (w / 2 + 60, 250, 34),
                   (w / 2 + 110, 262, 26), (w / 2 - 130, 256, 260, 20, "base")], "@white", "@cloudShade")
    # Small flowers in the window's corners.
    for x, y in ((70, 236), (w - 70, 236)):
        body += circle(x, y, 9, "@pink", 2) + circle(x, y, 3.5, "@sun", 0)
    return doc(w, h, body, defs)


def slot_track():
    """An ability slot's background: the empty part of its experience bar."""
    w, h = SLOT_W, SLOT_H
    return doc(w, h, rect(3, 3, w - 6, h - 6, "@stoneLight", 22, 3) + rect(10, h - 24, w - 20, 12, "@stone", 6, 0, 'opacity="0.35"'))


def slot_fill():
    """The filled part of the bar: the experience reached."""
    w, h = SLOT_W, SLOT_H
    return doc(w, h, rect(3, 3, w - 6, h - 6, "@grass", 22, 3) + rect(12, 8, w - 24, 16, "@white", 8, 0, 'opacity="0.4"'))


def slot_mask():
    """Over the bar: a light veil the ability's picture and text stand on."""
    w, h = SLOT_W, SLOT_H
    return doc(w, h, rect(3, 3, w - 6, h - 6, "@white", 22, 0, 'fill-opacity="0.5"'))


def unlock_button():
    """A reached slot of the root bird that can be bought: a gold button over the slot."""
    w, h = SLOT_W, SLOT_H
    body = rect(3, 9, w - 6, h - 12, "@goldDark", 22)
    body += rect(3, 3, w - 6, h - 12, "@gold", 22)
    body += rect(14, 8, w - 28, (h - 12) * 0.3, "@white", 8, 0, 'opacity="0.35"')
    return doc(w, h, body)


def mystery():
    return doc(72, 72, circle(36, 36, 31, "@purple", 3) + circle(36, 36, 24, "@white", 0, 'opacity="0.2"')
               + text(36, 50, "?", 40, "@white", 4))


def first_clear_panel():
    w, h = 240, 120
    body = rect(4, 8, w - 8, h - 10, "@line", 26, 0, 'opacity="0.25"')
    body += rect(4, 4, w - 8, h - 10, "@pink", 26, 3) + rect(12, 10, w - 24, h - 24, "@cloudPink", 20, 2)
    return doc(w, h, body)


def ok_tray():
    w, h = 440, 130
    return doc(w, h, rect(4, 8, w - 8, h - 12, "@line", 40, 0, 'opacity="0.2"') + rect(4, 4, w - 8, h - 12, "@cloudLemon", 40, 3))

