"""The six patients: armature parts, clothes, underwear, shadows and portraits.

Every part is drawn in one 400 x 720 patient canvas (SVG y down, centre (200, 360)); a part's file
only chooses the window (viewBox) around its pivot, so the parts overlap exactly when each bone
sits at its pivot.

Children have a big round head on a short body; grown-ups a smaller, longer head, a longer neck,
broader shoulders and a waist. The places the treatment puts its ailments on (forehead, cheeks,
hands, upper arms, chest, knees, shins) stay where they are for every patient, so one ailment
table fits them all. Light comes from the top left: every shape gets a second, darker tone on its
lower right and a soft highlight on its upper left.
"""
from svg import OUT, PAL, circle, ellipse, rect, path, line, group, shine, heart, star

W, H = 400, 720

# Face parts are drawn once for everybody, around these pivots (the child's face).
FACE_PARTS = {
    "eyes": ((200, 160), (170, 90)),
    "Layer_eyeball_left": ((165, 160), (44, 44)),
    "Layer_eyeball_right": ((235, 160), (44, 44)),
    "brows": ((200, 122), (170, 50)),
    "mouth": ((200, 215), (110, 70)),
    "cheeks": ((200, 196), (230, 50)),
}

# Pivots and windows of a child; a grown-up's head parts sit higher (see parts()).
PARTS = {
    "body": ((200, 360), (400, 720)),
    "arm_left": ((115, 290), (200, 500)),
    "arm_right": ((285, 290), (200, 500)),
    "head": ((200, 265), (400, 520)),
    "hair": ((200, 265), (400, 520)),
}
PARTS.update(FACE_PARTS)

HEAD_PARTS = ("head", "hair") + tuple(FACE_PARTS)

# The eyeballs hang from a helper bone scaled by EYE_TRAVEL (and are scaled back themselves), so the
# small offsets the eye following gives them move the pupils that many times further.
EYE_TRAVEL = 4.0
# The head leans a little to one side at rest (degrees, clockwise), the arms hang differently.
HEAD_TILT = -2.0

# Body measures, canvas units. head: centre and radii; sh: shoulder line y and half width; waist and
# hip: y and half width; legs: top y, half width of a leg and its centre's distance from the middle.
CHILD = dict(head=(200, 168, 100, 97), neck=17, sh=(292, 76), waist=(390, 80), hip=(468, 84),
             legs=(450, 31, 49), hands=((68, 470), (328, 460)), arm_x=85, face=1.0)
GROWN = dict(head=(200, 126, 86, 88), neck=15, sh=(262, 90), waist=(380, 70), hip=(446, 84),
             legs=(432, 29, 44), hands=((62, 470), (334, 462)), arm_x=88, face=0.9)
BUILD = {"boy": CHILD, "girl": CHILD, "curly": CHILD,
         "attendant": dict(GROWN, sh=(262, 82), waist=(380, 64), hip=(446, 86)),
         "beard": dict(GROWN, sh=(262, 94), waist=(380, 78), hip=(446, 82)),
         "braid": dict(GROWN, sh=(262, 82), waist=(380, 64), hip=(446, 86))}


def build(role):
    return BUILD[role["style"]]


def head_shift(role):
    """How far up a patient's face sits compared with the child's (canvas units)."""
    return CHILD["head"][1] - build(role)["head"][1]


EYE_CENTRE = (200, 160)


def head_point(role, pt):
    """Where a point on the child's head (patient space) lies on this patient's head."""
    cx, cy, rx, ry = build(role)["head"]
    kx, ky, krx, kry = CHILD["head"]
    x, y = pt[0] + W / 2, H / 2 - pt[1]
    up = to_up((cx + (x - kx) * rx / krx, cy + (y - ky) * ry / kry))
    return (round(up[0]), round(up[1]))


def parts(role):
    """Pivot and window of every part of this patient: a grown-up's face is drawn smaller (scaled
    by build()["face"] around the eyes' centre) and higher."""
    dy = head_shift(role)
    b = build(role)
    k = b["face"]
    out = dict(PARTS)
    for p in HEAD_PARTS:
        (px, py), size = PARTS[p]
        if p in FACE_PARTS:
            px = EYE_CENTRE[0] + k * (px - EYE_CENTRE[0])
            py = EYE_CENTRE[1] + k * (py - EYE_CENTRE[1])
        out[p] = ((px, py - dy), size)
    (sx, sy), size = PARTS["arm_left"]
    # the arms hang where the treatment expects the upper arms (cuff, vaccine) and hands (splinters)
    out["arm_left"] = ((200 - b["arm_x"], b["sh"][0]), size)
    out["arm_right"] = ((200 + b["arm_x"], b["sh"][0]), size)
    return out


def window(part, role=None):
    (px, py), (w, h) = (parts(role) if role else PARTS)[part]
    return (px - w / 2, py - h / 2, w, h)


def to_up(pt):
    """Canvas point -> patient space (origin at the centre, y up)."""
    return (pt[0] - W / 2, H / 2 - pt[1])


def darker(hexcol, k=0.82):
    c = hexcol.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


# ---- shading -----------------------------------------------------------------------------------

def ellipse_d(cx, cy, rx, ry):
    return "M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 0 %g %g Z" % (cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy)


def rect_d(x, y, w, h, r):
    return ("M%g %g H%g Q%g %g %g %g V%g Q%g %g %g %g H%g Q%g %g %g %g V%g Q%g %g %g %g Z"
            % (x + r, y, x + w - r, x + w, y, x + w, y + r, y + h - r, x + w, y + h, x + w - r, y + h,
               x + r, x, y + h, x, y + h - r, y + r, x, y, x + r, y))


def toned(uid, d, fill, shift=(-11, -9), light=None, k=0.86, sw=5):
    """A filled shape with its own shade (the shape moved up-left, cut out of a darker copy) and an
    optional highlight (cx, cy, rx, ry), outlined last so the tones never cross the line."""
    clip = '<defs><clipPath id="%s"><path d="%s"/></clipPath></defs>' % (uid, d)
    inner = path(d, darker(fill, k), 0) + group(path(d, fill, 0), "translate(%g %g)" % shift)
    if light:
        inner += shine(light[0], light[1], light[2], light[3], -25, 0.25)
    return clip + path(d, fill, 0) + '<g clip-path="url(#%s)">%s</g>' % (uid, inner) + (path(d, "none", sw) if sw else "")


# ---- skin parts --------------------------------------------------------------------------------

def torso_d(b, top_extra=0):
    shy, shw = b["sh"]
    wy, ww = b["waist"]
    hy, hw = b["hip"]
    return ("M%g %g Q200 %g %g %g Q%g %g %g %g Q%g %g %g %g Q200 %g %g %g Q%g %g %g %g Q%g %g %g %g Z"
            % (200 - shw, shy, shy - 24 - top_extra, 200 + shw, shy,
               200 + shw + 4, shy + 40, 200 + ww, wy,
               200 + ww + 2, (wy + hy) / 2 + 10, 200 + hw, hy,
               hy + 26, 200 - hw, hy,
               200 - ww - 2, (wy + hy) / 2 + 10, 200 - ww, wy,
               200 - shw - 4, shy + 40, 200 - shw, shy))


def legs(role, s, tag=""):
    b = build(role)
    top, half, off = b["legs"]
    out = ""
    for i, cx in enumerate((200 - off, 200 + off)):
        out += toned("leg%s%d" % (tag, i), rect_d(cx - half, top, 2 * half, 690 - top, half * 0.9), s,
                     (-9, 0), (cx - half * 0.4, top + 90, 6, 40))
    return out


def shoes(role):
    b = build(role)
    _, half, off = b["legs"]
    col = darker(role["pants"], 0.9) if role["style"] not in ("attendant", "braid") else darker(role["pants"], 0.75)
    out = ""
    # the right foot turns out a little: the patient stands on the left leg
    for i, (cx, rot) in enumerate(((200 - off - 4, 0), (200 + off + 8, 10))):
        out += group(toned("shoe%d" % i, ellipse_d(0, 0, half + 14, 19), col, (-6, -6), (-12, -8, 12, 4)),
                     "translate(%g 694) rotate(%g)" % (cx, rot))
    return out


def body(role):
    s = role["skin"]
    b = build(role)
    cx, cy, rx, ry = b["head"]
    chin = cy + ry
    n = b["neck"]
    out = legs(role, s)
    # the neck, with the chin's shadow on it
    out += toned("neck", rect_d(200 - n, chin - 24, 2 * n, b["sh"][0] - chin + 40, 10), s, (-8, 8))
    out += toned("torso", torso_d(b), s, (-14, -8), (200 - b["sh"][1] * 0.5, b["sh"][0] + 40, 14, 34))
    out += shoes(role)
    return out


def hand(cx, cy, s, side, uid):
    """A small round hand with its thumb turned towards the body."""
    tx = cx + (16 if side == "left" else -16)
    out = group(toned(uid + "t", ellipse_d(0, 0, 9, 14), s, (-3, -3), None, 0.86, 4),
                "translate(%g %g) rotate(%g)" % (tx, cy - 8, -30 if side == "left" else 30))
    out += toned(uid, ellipse_d(cx, cy, 21, 24), s, (-7, -6), (cx - 7, cy - 9, 6, 4))
    out += path("M%g %g Q%g %g %g %g" % (cx - 7, cy + 12, cx - 5, cy + 18, cx - 3, cy + 22), sw=3)
    out += path("M%g %g Q%g %g %g %g" % (cx + 3, cy + 12, cx + 5, cy + 18, cx + 7, cy + 22), sw=3)
    return out


def arm(role, side):
    s = role["skin"]
    (sx, sy), _ = parts(role)["arm_" + side]
    hands = build(role)["hands"]
    hx, hy = hands[0] if side == "left" else hands[1]
    # the left arm hangs loose, the right one bends a little at the elbow
    bend = -16 if side == "left" else 34
    # the top of the arm starts inside the sleeve, so its round end never shows above the shoulder
    d = "M%g %g Q%g %g %g %g" % (sx, sy + 36, sx + bend, (sy + hy) / 2 + 18, hx, hy - 14)
    shade = darker(s, 0.84)
    out = path(d, "none", 50, stroke=OUT) + path(d, "none", 40, stroke=s)
    out += group(path(d, "none", 14, stroke=shade), "translate(%g 2)" % (9 if side == "left" else -9 + 18))
    out += group(path(d, "none", 7, stroke="#ffffff", opacity=0.3), "translate(%g 0)" % (-9 if side == "left" else -8))
    out += hand(hx, hy, s, side, "hand_" + side)
    return out


def _head_frame(role):
    """Draw-in-child-coordinates transform for this patient's head (the hair and the head share it)."""
    cx, cy, rx, ry = build(role)["head"]
    return "translate(%g %g) scale(%g %g) translate(-200 -168)" % (cx, cy, rx / 100.0, ry / 97.0)


def head(role):
    s = role["skin"]
    out = ""
    for i, x in enumerate((100, 300)):
        out += toned("ear%d" % i, ellipse_d(x, 178, 22, 24), s, (-5, -4))
        out += circle(x, 178, 9, darker(s), 0)
    out += toned("face", ellipse_d(200, 168, 100, 97), s, (-16, -14), (150, 110, 26, 12))
    return group(out, _head_frame(role))


def hair(role):
    c = role["hair"]
    style = role["style"]
    cap = "M102 165 Q96 62 200 60 Q304 62 298 165 Q282 112 236 106 L246 86 L216 100 L200 76 L184 102 Q128 104 102 165 Z"
    if style == "boy":
        out = toned("hair", cap, c, (-8, -8), (160, 80, 22, 8))
    elif style == "girl":
        out = ""
        for i, x in enumerate((82, 318)):
            out += toned("tail%d" % i, ellipse_d(x, 200, 38, 42), c, (-8, -8), (x - 12, 186, 9, 6))
        out += circle(112, 170, 11, PAL["coral"]) + circle(288, 170, 11, PAL["coral"])
        smooth = "M102 170 Q92 60 200 58 Q308 60 298 170 Q270 104 200 100 Q130 104 102 170 Z"
        out += toned("hair", smooth, c, (-8, -8), (160, 78, 24, 8))
    elif style == "attendant":
        smooth = "M104 170 Q94 64 200 60 Q306 64 296 170 Q284 118 236 104 Q200 92 164 104 Q116 118 104 170 Z"
        out = toned("bun", ellipse_d(200, 76, 36, 30), c, (-6, -6), (186, 66, 9, 5))
        out += toned("hair", smooth, c, (-8, -8), (150, 86, 20, 7))
        out += group(rect(-52, -10, 104, 22, PAL["navy"], r=10) + circle(0, 1, 7, PAL["yellow"], 3),
                     "translate(214 84) rotate(8)")
    elif style == "curly":
        out = ""
        for i, (x, y) in enumerate([(110, 140), (122, 100), (150, 76), (184, 64), (218, 64), (252, 76),
                                    (280, 100), (292, 140), (200, 84)]):
            r = 30 if i != 8 else 34
            out += toned("curl%d" % i, ellipse_d(x, y, r, r), c, (-6, -6), (x - 10, y - 12, 7, 4) if i % 2 else None)
    elif style == "beard":
        short = "M104 160 Q98 70 200 66 Q302 70 296 160 Q290 120 250 108 Q200 96 150 108 Q110 120 104 160 Z"
        beard = ("M106 180 Q110 292 200 294 Q290 292 294 180 Q280 236 250 246 Q228 256 200 256 "
                 "Q172 256 150 246 Q120 236 106 180 Z")
        out = toned("beard", beard, c, (-8, -8))
        out += toned("hair", short, c, (-8, -8), (160, 86, 20, 7))
    elif style == "braid":
        out = ""
        # over the shoulder, ending above the upper arm (the vaccine goes there)
        for i in range(4):
            out += toned("braid%d" % i, ellipse_d(300 + i * 5, 224 + i * 34, 24 - i, 22), c, (-5, -5))
        out += circle(318, 352, 10, PAL["lilac"])
        smooth = "M102 172 Q90 58 200 56 Q310 58 298 172 Q262 96 196 100 Q150 104 102 172 Z"
        out += toned("hair", smooth, c, (-8, -8), (156, 78, 24, 8))
    else:
        out = path(cap, c)
    return group(out, _head_frame(role))


# ---- face parts (shared by every patient) ------------------------------------------------------

def eyes(kind):
    # roomy whites, so the pupils can wander with the child's finger
    if kind == "open":
        return ellipse(165, 160, 25, 29, PAL["white"], 4) + ellipse(235, 160, 25, 29, PAL["white"], 4)
    if kind == "wow":
        return circle(165, 158, 30, PAL["white"], 4) + circle(235, 158, 30, PAL["white"], 4)
    if kind == "closed":
        return (path("M143 162 Q165 178 187 162", sw=5) + path("M213 162 Q235 178 257 162", sw=5))
    if kind == "happy":
        return (path("M143 168 Q165 142 187 168", sw=6) + path("M213 168 Q235 142 257 168", sw=6))
    if kind == "hurt":
        return (path("M148 150 L180 162 L148 174", sw=6) + path("M252 150 L220 162 L252 174", sw=6))
    raise ValueError(kind)


def eyeball(cx, cy):
    return (circle(cx, cy, 11, "#5b3d5e", 0) + circle(cx, cy + 1, 7, OUT, 0)
            + circle(cx + 4, cy - 4, 4, PAL["white"], 0) + circle(cx - 4, cy + 5, 1.8, PAL["white"], 0, opacity=0.8))


def brows(kind):
    if kind == "up":
        return path("M142 108 Q165 94 186 106", sw=6) + path("M214 106 Q235 94 258 108", sw=6)
    if kind == "worry":
        return path("M144 124 Q166 110 186 114", sw=6) + path("M214 114 Q234 110 256 124", sw=6)
    return path("M144 120 Q165 110 186 118", sw=6) + path("M214 120 Q235 112 256 122", sw=6)


def mouth(kind):
    if kind == "smile":
        return path("M176 206 Q202 232 226 204", sw=6)
    if kind == "big":
        return (path("M168 200 Q200 250 232 200 Z", "#d9606c", 5)
                + path("M184 226 Q200 242 216 226 Q200 220 184 226 Z", PAL["pink"], 0))
    if kind == "o":
        return ellipse(200, 216, 11, 13, "#d9606c", 5)
    if kind == "wow":
        return ellipse(200, 218, 17, 21, "#d9606c", 5) + ellipse(200, 228, 9, 6, PAL["pink"], 0)
    raise ValueError(kind)


def cheeks():
    return (ellipse(128, 198, 20, 11, "#f59aa8", 0, opacity=0.55)
            + ellipse(272, 198, 20, 11, "#f59aa8", 0, opacity=0.55))


# ---- clothes -----------------------------------------------------------------------------------

def _sleeves(role, col, long=False):
    b = build(role)
    out = ""
    for i, side in enumerate(("left", "right")):
        (sx, sy), _ = parts(role)["arm_" + side]
        if long:
            hx, hy = b["hands"][i]
            bend = -16 if side == "left" else 34
            d = "M%g %g Q%g %g %g %g" % (sx, sy, sx + bend, (sy + hy) / 2, hx, hy - 30)
            out += path(d, "none", 56, stroke=OUT) + path(d, "none", 46, stroke=col)
            out += group(path(d, "none", 16, stroke=darker(col, 0.86)), "translate(%g 2)" % (9 if i == 0 else 9))
            continue
        rot = 18 if side == "left" else -18
        out += group(toned("sleeve%d" % i, ellipse_d(0, 0, 30, 36), col, (-6, -8)),
                     "translate(%g %g) rotate(%g)" % (sx + (-6 if i == 0 else 6), sy + 34, rot))
    return out


def _top(role, col, hem=None, flare=0, collar=True, long=False):
    b = build(role)
    shy, shw = b["sh"]
    wy, ww = b["waist"]
    hy, hw = b["hip"]
    hem = hem or hy
    # below the hips the hem widens by the flare
    if hem <= hy:
        hx = ww + (hw - ww) * max(0.0, (hem - wy) / float(hy - wy)) + 6
    else:
        hx = hw + 6 + flare
    d = ("M%g %g Q200 %g %g %g Q%g %g %g %g L%g %g Q200 %g %g %g L%g %g Q%g %g %g %g Z"
         % (200 - shw - 6, shy - 2, shy - 28, 200 + shw + 6, shy - 2,
            200 + shw + 8, shy + 60, 200 + ww + 8, wy,
            200 + hx, hem, hem + 24, 200 - hx, hem,
            200 - ww - 8, wy, 200 - shw - 8, shy + 60, 200 - shw - 6, shy - 2))
    out = _sleeves(role, col, long)
    out += toned("top", d, col, (-16, -6), (200 - shw * 0.55, shy + 50, 16, 40))
    if collar:
        n = b["neck"] + 8
        out += path("M%g %g Q200 %g %g %g" % (200 - n, shy - 14, shy + 12, 200 + n, shy - 14), sw=4)
    return out


def _bottom(role, col, to=560):
    b = build(role)
    hy, hw = b["hip"]
    top = hy - 24
    _, half, off = b["legs"]
    outer = off + half + 6
    d = ("M%g %g Q200 %g %g %g L%g %g L%g %g L200 %g L%g %g L%g %g Z"
         % (200 - hw - 2, top, top + 18, 200 + hw + 2, top, 200 + outer, to, 206, to, hy + 36,
            194, to, 200 - outer, to))
    return toned("bottom", d, col, (-12, -4), (200 - off - 8, top + 60, 8, 30))


def clothes(role):
    st = role["style"]
    top, pants = role["shirt"], role["pants"]
    if st == "boy":
        return _bottom(role, pants, 560) + _top(role, top) + star(200, 372, 26, PAL["yellow"], 4)
    if st == "girl":
        out = _top(role, top, 590, 44)
        for x, y in ((166, 524), (234, 548), (200, 486), (150, 470), (252, 498)):
            out += circle(x, y, 8, PAL["white"], 0, opacity=0.9)
        return out + heart(200, 366, 18, PAL["coral"], 4)
    if st == "attendant":
        out = _top(role, top, 560, 8) + path("M140 440 Q200 452 260 440", sw=4, stroke=darker(top, 0.7))
        out += group(path("M-30 0 L0 44 L30 0 Z", PAL["red"], 4) + circle(0, 44, 9, PAL["red"], 4)
                     + path("M6 48 L22 80 L34 72 Z", PAL["red"], 4), "translate(200 266)")
        out += circle(200, 360, 6, PAL["yellow"], 3) + circle(200, 400, 6, PAL["yellow"], 3)
        return out + rect(236, 326, 30, 10, PAL["yellow"], r=4, sw=3)
    if st == "curly":
        out = _bottom(role, pants, 668) + _top(role, top, 478)
        return (out + rect(158, 392, 84, 42, darker(top), r=14, sw=4)
                + line(186, 292, 182, 334, 4) + line(214, 292, 218, 334, 4)
                + circle(182, 338, 4, PAL["white"], 2) + circle(218, 338, 4, PAL["white"], 2))
    if st == "beard":
        out = _bottom(role, pants, 668) + _top(role, top, 452, collar=False)
        out += path("M168 272 L200 306 L232 272 L220 266 L200 286 L180 266 Z", PAL["white"], 4)
        out += group(path("M-10 0 L10 0 L14 60 L0 78 L-14 60 Z", PAL["sky"], 4), "translate(200 294)")
        out += rect(118, 428, 164, 16, darker(pants, 0.7), r=6, sw=3) + rect(190, 426, 20, 20, PAL["yellow"], r=4, sw=3)
        return out + rect(238, 312, 30, 34, darker(top, 0.92), r=5, sw=3)
    if st == "braid":
        out = _bottom(role, pants, 668) + _top(role, top, 540, 16)
        out += path("M174 272 Q200 300 226 272", sw=5, stroke=PAL["yellow"])
        for y in (330, 380, 430):
            out += circle(200, y, 5, PAL["yellow"], 3)
        return out
    return _top(role, top)


def underwear(role):
    st = role["style"]
    b = build(role)
    hy, hw = b["hip"]
    top = hy - 18
    legs_d = ("M%g %g Q200 %g %g %g L%g %g L%g %g L200 %g L%g %g L%g %g Z"
              % (200 - hw - 2, top, top + 18, 200 + hw + 2, top, 200 + hw + 4, hy + 58, 216, hy + 58,
                 hy + 36, 184, hy + 58, 200 - hw - 4, hy + 58))
    if st in ("boy", "curly"):
        return toned("under", legs_d, "#9fd3f5", (-10, -4))
    if st == "girl":
        d = ("M132 330 Q200 318 268 330 L282 470 L280 512 L214 514 L200 496 L186 514 L120 512 L118 470 Z")
        return (line(150, 330, 150, 292, 6) + line(250, 330, 250, 292, 6) + toned("under", d, "#ffc6dd", (-12, -4))
                + heart(200, 360, 10, PAL["white"], 3))
    if st == "beard":
        return toned("under", legs_d, "#a8d8b9", (-10, -4))
    shy, shw = b["sh"]
    wy, ww = b["waist"]
    vest = ("M%g %g Q200 %g %g %g L%g %g Q200 %g %g %g Z"
            % (200 - shw + 22, shy + 8, shy - 4, 200 + shw - 22, shy + 8, 200 + ww + 4, wy + 20, wy + 34,
               200 - ww - 4, wy + 20))
    return (line(200 - shw + 30, shy + 10, 200 - shw + 34, shy - 8, 6) + line(200 + shw - 30, shy + 10, 200 + shw - 34, shy - 8, 6)
            + toned("vest", vest, "#fbe3a5", (-10, -4)) + toned("under", legs_d, "#c9b6ef", (-10, -4)))


def shadow(big):
    rx = 150 if big else 130
    return ellipse(200, 704, rx, 20, "#6b4a6e", 0, opacity=0.18)


def clothes_shadow(role):
    b = build(role)
    shy, shw = b["sh"]
    # the back of the collar, seen behind the neck
    n = b["neck"] + 14
    return shadow(True) + path("M%g %g Q200 %g %g %g L%g %g Q200 %g %g %g Z"
                               % (200 - n, shy - 8, shy - 30, 200 + n, shy - 8, 200 + n, shy + 6, shy - 12, 200 - n, shy + 6),
                               darker(role["shirt"], 0.7), 0)


# ---- whole patient -----------------------------------------------------------------------------

def face(role, e, b, m):
    """The shared face pictures placed as the armature places them on this patient."""
    k = build(role)["face"]
    dy = head_shift(role)
    out = cheeks() + eyes(e)
    if e in ("open", "wow"):
        out += eyeball(165, 160) + eyeball(235, 160)
    out += brows(b) + mouth(m)
    return group(out, "translate(0 %g) translate(200 160) scale(%g) translate(-200 -160)" % (-dy, k))


def portrait_body(role, face_kind=("open", "normal", "smile"), dressed=True, extra=""):
    e, b, m = face_kind
    out = body(role) + arm(role, "left") + arm(role, "right")
    if dressed:
        out += clothes(role)
    (nx, ny), _ = parts(role)["head"]
    out += group(head(role) + face(role, e, b, m) + hair(role), "rotate(%g %g %g)" % (HEAD_TILT, nx, ny)) + extra
    return out


def write_all(wr):
    for r in ROLES_REF:
        key = r["key"]
        sheet = "role_" + key
        pieces = {"body": body(r), "arm_left": arm(r, "left"), "arm_right": arm(r, "right"),
                  "head": head(r), "hair": hair(r)}
        for part, content in pieces.items():
            x, y, w, h = window(part, r)
            wr.art(sheet, "role_%s_%s.png" % (key, part), w, h, content, (x, y, w, h))
        full = (0, 0, W, H)
        wr.art(sheet, "role_%s_clothes.png" % key, W, H, clothes(r), full)
        wr.art(sheet, "role_%s_underwear.png" % key, W, H, underwear(r), full)
        wr.art(sheet, "role_%s_clothes_yin.png" % key, W, H, clothes_shadow(r), full)
        wr.art(sheet, "role_%s_underwear_yin.png" % key, W, H, shadow(False), full)
        # portraits: carousel (centre and sides) and the completion popup
        glow = circle(200, 330, 190, PAL["butter"], 0, opacity=0.8) + circle(200, 330, 150, "#fff3c4", 0)
        sparkle = star(60, 110, 18, PAL["white"], 3) + star(346, 190, 14, PAL["white"], 3)
        wr.art("roles_card", "role_%s_check.png" % key, 300, 540,
               group(glow + sparkle + portrait_body(r, ("open", "up", "big")), "scale(0.75)"), (0, 0, 300, 540))
        wr.art("roles_card", "role_%s_uncheck.png" % key, 300, 540,
               group(portrait_body(r), "scale(0.75)"), (0, 0, 300, 540))
        plaster = group(rect(-22, -9, 44, 18, "#ffd9b0", r=8, sw=3) + rect(-7, -7, 14, 14, "#f7c08f", r=3, sw=0),
                        "translate(262 %g) rotate(-25)" % (178 - head_shift(r)))
        wr.art("roles_card", "role_%s_complete.png" % key, 300, 540,
               group(portrait_body(r, ("happy", "up", "big"), True, plaster), "scale(0.75)"), (0, 0, 300, 540))
    sheet = "faces"
    # the new-patient card of the unlock tip shows the patient waving hello
    for key, pic in UNLOCK_PICTURES.items():
        r = next(x for x in ROLES_REF if x["key"] == key)
        wr.art("roles_card", pic, 300, 540, group(portrait_body(r, ("open", "up", "big")), "scale(0.75)"), (0, 0, 300, 540))
    for kind in ("open", "closed", "happy", "hurt", "wow"):
        x, y, w, h = window("eyes")
        wr.art(sheet, "face_eyes_%s.png" % kind, w, h, eyes(kind), (x, y, w, h))
    x, y, w, h = window("Layer_eyeball_left")
    wr.art(sheet, "face_eyeball.png", w, h, eyeball(165, 160), (x, y, w, h))
    for kind in ("normal", "up", "worry"):
        x, y, w, h = window("brows")
        wr.art(sheet, "face_brows_%s.png" % kind, w, h, brows(kind), (x, y, w, h))
    for kind in ("smile", "big", "o", "wow"):
        x, y, w, h = window("mouth")
        wr.art(sheet, "face_mouth_%s.png" % kind, w, h, mouth(kind), (x, y, w, h))
    x, y, w, h = window("cheeks")
    wr.art(sheet, "face_cheeks.png", w, h, cheeks(), (x, y, w, h))


ROLES_REF = []
UNLOCK_PICTURES = {"girl": "bingren_nvhai.png", "waiter": "bingren_kongjie.png", "negro": "bingren_heiren.png",
                   "man": "bingren_zhongdong.png", "woman": "bingren_yindunv.png"}
