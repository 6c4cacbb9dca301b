"""Shared SVG building blocks: one outline colour, one stroke weight, soft highlights."""
import math
import os

OUT = "#6b4a6e"          # soft plum outline, never black
SW = 5                   # stroke width of big shapes
PAL = dict(cream="#fff6e6", sky="#bfe6f7", mint="#bdebd6", peach="#ffd3b6", butter="#ffe8a3",
           coral="#ff9f9a", lilac="#d9c8f2", blue="#7cc4f0", green="#8fd6a8", red="#f2777a",
           white="#ffffff", grey="#dfe3ea", metal="#cfd8e3", pink="#f9b7cf", orange="#ffbf7a",
           navy="#5a6fa8", teal="#6fcfc4", brown="#b98a6a", yellow="#ffd966", plum=OUT)


def doc(w, h, body, vb=None):
    vb = vb or (0, 0, w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="%g %g %g %g">\n'
            '%s\n</svg>\n' % (w, h, vb[0], vb[1], vb[2], vb[3], body))


def _a(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(out)


def st(fill, sw=SW, stroke=OUT, **kw):
    d = dict(fill=fill, stroke=stroke if sw else "none", stroke_width=sw if sw else None,
             stroke_linejoin="round", stroke_linecap="round")
    d.update(kw)
    return d


def circle(cx, cy, r, fill, sw=SW, **kw):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, _a(st(fill, sw, **kw)))


def ellipse(cx, cy, rx, ry, fill, sw=SW, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, _a(st(fill, sw, **kw)))


def rect(x, y, w, h, fill, r=0, sw=SW, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, r, _a(st(fill, sw, **kw)))


def path(d, fill="none", sw=SW, **kw):
    return '<path d="%s" %s/>' % (d, _a(st(fill, sw, **kw)))


def line(x1, y1, x2, y2, sw=SW, stroke=OUT, **kw):
    return path("M%g %gL%g %g" % (x1, y1, x2, y2), "none", sw, stroke=stroke, **kw)


def poly(points, fill, sw=SW, close=True, **kw):
    d = "M" + " L".join("%g %g" % p for p in points) + (" Z" if close else "")
    return path(d, fill, sw, **kw)


def group(body, transform=None, opacity=None):
    attrs = {}
    if transform:
        attrs["transform"] = transform
    if opacity is not None:
        attrs["opacity"] = opacity
    return "<g %s>%s</g>" % (_a(attrs), body)


def shine(cx, cy, rx, ry, rot=-30, alpha=0.45):
    """The soft highlight every rounded shape gets, top-left of its centre."""
    return ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#ffffff" opacity="%g" '
            'transform="rotate(%g %g %g)"/>' % (cx, cy, rx, ry, alpha, rot, cx, cy))


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill=PAL["yellow"], sw=SW):
    return poly(star_points(cx, cy, r, r * 0.5), fill, sw)


def heart(cx, cy, s, fill=PAL["coral"], sw=SW):
    d = ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z").format(
        cx, cy + s * 0.9, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cy - s * 0.35,
        cx + s * 0.9, cx + s * 1.3)
    return path(d, fill, sw)


def blob(cx, cy, r, fill, wobble=0.18, n=7, seed=1, sw=SW):
    """A soft irregular round shape (goo, dirt, spots)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(seed * 1.7 + i * 2.3)
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a)))
    d = "M%g %g " % ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2)
    for i in range(n):
        p = pts[i]
        q = pts[(i + 1) % n]
        d += "Q%g %g %g %g " % (p[0], p[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    return path(d + "Z", fill, sw)


def face_dots(cx, cy, s=1.0, mood="smile"):
    """Small cute face for objects (germs, clock, bear)."""
    e = 7 * s
    out = circle(cx - 12 * s, cy - 4 * s, e * 0.55, OUT, 0) + circle(cx + 12 * s, cy - 4 * s, e * 0.55, OUT, 0)
    if mood == "grumpy":
        out += path("M%g %g Q%g %g %g %g" % (cx - 8 * s, cy + 12 * s, cx, cy + 6 * s, cx + 8 * s, cy + 12 * s),
                    sw=3 * s)
        out += line(cx - 18 * s, cy - 14 * s, cx - 6 * s, cy - 10 * s, sw=3 * s)
        out += line(cx + 18 * s, cy - 14 * s, cx + 6 * s, cy - 10 * s, sw=3 * s)
    else:
        out += path("M%g %g Q%g %g %g %g" % (cx - 9 * s, cy + 7 * s, cx, cy + 15 * s, cx + 9 * s, cy + 7 * s),
                    sw=3 * s)
    return out


class Writer:
    """Writes SVG files below assets/ and remembers what it wrote (for the frame list)."""

    def __init__(self, root):
        self.root = root
        self.frames = {}

    def write(self, rel, text):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        name = os.path.basename(rel)
        if name.endswith(".svg"):
            name = name[:-4]
            if not (name.endswith(".png") or name.endswith(".jpg")):
                name += ".png"
        self.frames[name] = rel

    def art(self, sheet, name, w, h, body, vb=None):
        """One sprite frame "name" (with its extension) in sheet "sheet"."""
        fname = name if name.endswith(".jpg") else name[:-4]
        if name.endswith(".jpg"):
            fname = name
        self.write("Art/%s/%s.svg" % (sheet, fname), doc(w, h, body, vb))
