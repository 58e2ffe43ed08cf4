"""Small SVG building blocks for the game's art: one soft-outlined flat style, palette colours
named as "@name" (assets/palette.txt), every shape a few lines of text."""

import math

LINE = 'stroke="@line" stroke-linejoin="round" stroke-linecap="round"'


def doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def circle(cx, cy, r, fill, sw=3, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" {LINE} stroke-width="{sw}" {extra}/>'


def ellipse(cx, cy, rx, ry, fill, sw=3, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}" {LINE} stroke-width="{sw}" {extra}/>'


def rect(x, y, w, h, fill, r=0, sw=3, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" fill="{fill}" {LINE} '
            f'stroke-width="{sw}" {extra}/>')


def path(d, fill, sw=3, extra=""):
    return f'<path d="{d}" fill="{fill}" {LINE} stroke-width="{sw}" {extra}/>'


def poly(points, fill, sw=3, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {LINE} stroke-width="{sw}" {extra}/>'


def text(x, y, s, size, fill="@white", sw=4, anchor="middle", weight="bold"):
    # Outlined text: the stroke is painted first so the letters keep their full shape.
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="DejaVu Sans" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="@line" stroke-width="{sw}" stroke-linejoin="round" '
            f'paint-order="stroke">{s}</text>')


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>{body}</g>"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill="@gold", sw=3):
    return poly(star_points(cx, cy, r, r * 0.48), fill, sw)


def puffs(bumps, fill, shade=None, sw=3):
    """A cloud from overlapping circles: outlines first, then fills over them, so only the outer
    edge keeps its line. bumps: (cx, cy, r) circles, and optionally one (x, y, w, h, "base")
    rounded bar that gives the cloud a flat bottom."""
    base = [b for b in bumps if len(b) == 5]
    bumps = [b for b in bumps if len(b) == 3]
    out = [circle(x, y, r, fill, sw * 2) for x, y, r in bumps]
    out += [rect(x, y, w, h, fill, h / 2, sw * 2) for x, y, w, h in [b[:4] for b in base]]
    out += [f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{fill}"/>' for x, y, r in bumps]
    out += [f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(h / 2)}" fill="{fill}"/>'
            for x, y, w, h in [b[:4] for b in base]]
    if shade and base:
        x, y, w, h = base[0][:4]
        out.append(f'<rect x="{f(x + 10)}" y="{f(y + h * 0.55)}" width="{f(w - 20)}" height="{f(h * 0.3)}" rx="{f(h * 0.15)}" '
                   f'fill="{shade}" opacity="0.45"/>')
    if shade and not base:
        out += [f'<circle cx="{f(x)}" cy="{f(y + r * 0.35)}" r="{f(r * 0.72)}" fill="{shade}" opacity="0.55"/>'
                for x, y, r in bumps if r > 8]
    if shade:
        out += [f'<circle cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.35)}" r="{f(r * 0.3)}" fill="@white" opacity="0.8"/>'
                for x, y, r in bumps[:3]]
    return "".join(out)


def gem(cx, cy, r, fill="@crystal", dark="@crystalDark"):
    top = [(cx - r * 0.8, cy - r * 0.3), (cx - r * 0.4, cy - r), (cx + r * 0.4, cy - r), (cx + r * 0.8, cy - r * 0.3)]
    pts = top + [(cx, cy + r)]
    return (poly(pts, fill) + poly([(cx - r * 0.8, cy - r * 0.3), (cx + r * 0.8, cy - r * 0.3), (cx, cy + r)], dark, 2)
            + poly([(cx - r * 0.4, cy - r), (cx + r * 0.4, cy - r), (cx + r * 0.2, cy - r * 0.3),
                    (cx - r * 0.2, cy - r * 0.3)], "@white", 2, 'opacity="0.7"'))


def coin(cx, cy, r, fill="@gold", dark="@goldDark"):
    return (circle(cx, cy, r, fill) + circle(cx, cy, r * 0.72, dark, 2, 'fill-opacity="0.35"')
            + rect(cx - r * 0.14, cy - r * 0.45, r * 0.28, r * 0.9, "@sun", r * 0.1, 2))


def heart(cx, cy, s, fill="@red"):
    d = (f"M{f(cx)},{f(cy + s * 0.9)} C{f(cx - s * 1.4)},{f(cy)} {f(cx - s * 0.9)},{f(cy - s * 1.1)} {f(cx)},{f(cy - s * 0.45)} "
         f"C{f(cx + s * 0.9)},{f(cy - s * 1.1)} {f(cx + s * 1.4)},{f(cy)} {f(cx)},{f(cy + s * 0.9)} Z")
    return path(d, fill) + ellipse(cx - s * 0.45, cy - s * 0.35, s * 0.2, s * 0.13, "@white", 0, 'opacity="0.8"')


def button(w, h, label, fill="@orange", dark="@goldDark", size=None, pressed=False):
    size = size or int(h * 0.42)
    y0 = 4 if pressed else 0
    body = rect(3, 3 + 6, w - 6, h - 12, dark, h * 0.3)
    body += rect(3, 3 + y0, w - 6, h - 12, fill, h * 0.3)
    body += rect(12, 8 + y0, w - 24, (h - 12) * 0.3, "@white", h * 0.12, 0, 'opacity="0.35"')
    if label:
        body += text(w / 2, y0 + (h - 12) / 2 + size * 0.36 + 3, label, size)
    return doc(w, h, body)


def panel(w, h, fill="@cream", border="@orange", r=28):
    return (rect(4, 8, w - 8, h - 12, "@line", r, 0, 'opacity="0.25"') + rect(4, 4, w - 8, h - 12, border, r)
            + rect(16, 16, w - 32, h - 36, fill, r * 0.7, 2))
