"""The six patients: armature parts, clothes, underwear, shadows and portraits.

Every part is drawn in one 400 x 720 patient canvas (SVG y down, centre (200, 360)); a part's file
only chooses the window (viewBox) around its pivot, so the parts overlap exactly when each bone
sits at its pivot.
"""
from svg import OUT, PAL, circle, ellipse, rect, path, line, group, shine, heart, star

W, H = 400, 720

# pivots in canvas coordinates and the window size of each part
PARTS = {
    "body": ((200, 360), (400, 720)),
    "arm_left": ((115, 290), (200, 440)),
    "arm_right": ((285, 290), (200, 440)),
    "head": ((200, 265), (400, 460)),
    "hair": ((200, 265), (400, 460)),
    "eyes": ((200, 160), (170, 90)),
    "Layer_eyeball_left": ((165, 160), (44, 44)),
    "Layer_eyeball_right": ((235, 160), (44, 44)),
    "brows": ((200, 122), (170, 50)),
    "mouth": ((200, 215), (110, 70)),
    "cheeks": ((200, 196), (230, 50)),
}


def window(part):
    (px, py), (w, h) = PARTS[part]
    return (px - w / 2, py - h / 2, w, h)


def to_up(pt):
    """Canvas point -> patient space (origin at the centre, y up)."""
    return (pt[0] - W / 2, H / 2 - pt[1])


def darker(hexcol, k=0.82):
    c = hexcol.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


# ---- skin parts --------------------------------------------------------------------------------

def body(role):
    s = role["skin"]
    out = rect(180, 245, 40, 45, s)
    out += path("M125 292 Q200 268 275 292 L284 470 Q200 492 116 470 Z", s)
    out += rect(120, 456, 62, 234, s, r=28) + rect(218, 456, 62, 234, s, r=28)
    shoe = darker(role["pants"], 0.9)
    out += ellipse(146, 694, 44, 19, shoe) + ellipse(254, 694, 44, 19, shoe)
    out += shine(136, 688, 14, 5, 0, 0.35) + shine(244, 688, 14, 5, 0, 0.35)
    return out


def arm(role, side):
    s = role["skin"]
    sx, sy = (115, 290) if side == "left" else (285, 290)
    hx, hy = (72, 462) if side == "left" else (328, 462)
    d = "M%g %g Q%g %g %g %g" % (sx, sy, sx + (-22 if side == "left" else 22), (sy + hy) / 2, hx, hy)
    out = path(d, "none", 54, stroke=OUT) + path(d, "none", 44, stroke=s)
    out += circle(hx, hy + 6, 25, s)
    return out


def head(role):
    s = role["skin"]
    out = circle(100, 178, 22, s) + circle(300, 178, 22, s)
    out += circle(100, 178, 9, darker(s), 0) + circle(300, 178, 9, darker(s), 0)
    out += ellipse(200, 168, 100, 97, s)
    out += shine(150, 110, 26, 12, -25, 0.25)
    return out


def hair(role):
    c = role["hair"]
    style = role["style"]
    cap = "M102 165 Q96 62 200 60 Q304 62 298 165 Q282 112 236 106 L246 86 L216 100 L200 76 L184 102 Q128 104 102 165 Z"
    if style == "boy":
        return path(cap, c) + shine(160, 80, 22, 8, -15, 0.3)
    if style == "girl":
        out = circle(82, 196, 40, c) + circle(318, 196, 40, c)
        out += circle(112, 170, 11, PAL["coral"]) + circle(288, 170, 11, PAL["coral"])
        smooth = "M102 170 Q92 60 200 58 Q308 60 298 170 Q270 104 200 100 Q130 104 102 170 Z"
        return out + path(smooth, c) + shine(160, 78, 24, 8, -15, 0.3)
    if style == "attendant":
        smooth = "M102 168 Q94 64 200 60 Q306 64 298 168 Q276 108 200 104 Q124 108 102 168 Z"
        out = circle(200, 52, 36, c) + path(smooth, c)
        out += rect(150, 62, 100, 18, PAL["navy"], r=9) + circle(200, 71, 7, PAL["yellow"], 3)
        return out + shine(150, 86, 20, 7, -15, 0.3)
    if style == "curly":
        out = ""
        for i, (x, y) in enumerate([(110, 140), (122, 100), (150, 76), (184, 64), (218, 64), (252, 76),
                                    (280, 100), (292, 140), (200, 84)]):
            out += circle(x, y, 30 if i != 8 else 34, c)
        return out
    if style == "beard":
        short = "M104 160 Q98 70 200 66 Q302 70 296 160 Q284 112 200 104 Q116 112 104 160 Z"
        beard = ("M108 190 Q112 290 200 292 Q288 290 292 190 Q278 240 248 250 Q226 262 200 262 "
                 "Q174 262 152 250 Q122 240 108 190 Z")
        return path(short, c) + path(beard, c) + shine(160, 86, 20, 7, -15, 0.25)
    if style == "braid":
        out = ""
        for i in range(6):
            out += ellipse(300 + i * 5, 224 + i * 34, 24 - i, 22, c)
        out += circle(328, 420, 10, PAL["lilac"])
        smooth = "M102 172 Q90 58 200 56 Q310 58 298 172 Q262 96 196 100 Q150 104 102 172 Z"
        return out + path(smooth, c) + shine(156, 78, 24, 8, -15, 0.3)
    return path(cap, c)


# ---- face parts (shared by every patient) ------------------------------------------------------

def eyes(kind):
    if kind == "open":
        return ellipse(165, 160, 22, 26, PAL["white"], 4) + ellipse(235, 160, 22, 26, PAL["white"], 4)
    if kind == "wow":
        return circle(165, 158, 28, PAL["white"], 4) + circle(235, 158, 28, PAL["white"], 4)
    if kind == "closed":
        return (path("M145 162 Q165 176 185 162", sw=5) + path("M215 162 Q235 176 255 162", sw=5))
    if kind == "happy":
        return (path("M145 168 Q165 144 185 168", sw=6) + path("M215 168 Q235 144 255 168", sw=6))
    if kind == "hurt":
        return (path("M148 150 L180 162 L148 174", sw=6) + path("M252 150 L220 162 L252 174", sw=6))
    raise ValueError(kind)


def eyeball(cx, cy):
    return circle(cx, cy, 12, OUT, 0) + circle(cx + 4, cy - 5, 4.5, PAL["white"], 0)


def brows(kind):
    if kind == "up":
        return path("M142 112 Q165 98 186 110", sw=6) + path("M214 110 Q235 98 258 112", sw=6)
    if kind == "worry":
        return path("M144 126 Q166 112 186 116", sw=6) + path("M214 116 Q234 112 256 126", sw=6)
    return path("M144 124 Q165 114 186 122", sw=6) + path("M214 122 Q235 114 256 124", sw=6)


def mouth(kind):
    if kind == "smile":
        return path("M176 206 Q200 230 224 206", sw=6)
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

def _top(col, length=470, flare=0):
    d = ("M120 292 Q200 262 280 292 L300 318 L280 338 L284 %g Q200 %g 116 %g L120 338 L100 318 Z"
         % (length + flare * 0.2, length + 22, length + flare * 0.2))
    if flare:
        d = ("M120 292 Q200 262 280 292 L300 318 L280 338 L284 440 L%g %g Q200 %g %g %g L116 440 "
             "L120 338 L100 318 Z" % (284 + flare, length, length + 26, 116 - flare, length))
    return path(d, col) + path("M176 276 Q200 300 224 276", sw=4) + shine(150, 320, 18, 40, 10, 0.25)


def _bottom(col, to=560):
    return path("M116 452 Q200 474 284 452 L286 %g L212 %g L200 500 L188 %g L114 %g Z"
                % (to, to, to, to), col)


def clothes(role):
    st = role["style"]
    top, pants = role["shirt"], role["pants"]
    if st == "boy":
        return _bottom(pants, 560) + _top(top) + star(200, 360, 26, PAL["yellow"], 4)
    if st == "girl":
        return (_top(top, 590, 40) + circle(170, 520, 9, PAL["white"], 0) + circle(230, 545, 9, PAL["white"], 0)
                + circle(200, 480, 9, PAL["white"], 0) + heart(200, 360, 18, PAL["coral"], 4))
    if st == "attendant":
        out = _top(top, 575, 14)
        out += path("M172 280 L200 330 L228 280 Z", PAL["red"], 4) + circle(200, 330, 9, PAL["red"], 4)
        return out + circle(200, 400, 6, PAL["yellow"], 3) + circle(200, 440, 6, PAL["yellow"], 3)
    if st == "curly":
        out = _bottom(pants, 668) + _top(top, 478)
        return out + rect(160, 380, 80, 40, darker(top), r=14, sw=4) + line(186, 290, 182, 330, 4) + line(214, 290, 218, 330, 4)
    if st == "beard":
        out = _bottom(pants, 668) + _top(top, 470)
        for y in (320, 360, 400, 440):
            out += circle(200, y, 5, PAL["grey"], 3)
        return out + path("M186 276 L200 300 L214 276", PAL["sky"], 3)
    if st == "braid":
        out = _bottom(pants, 668) + _top(top, 560, 18)
        return out + path("M170 300 Q200 330 230 300", sw=4, stroke=PAL["yellow"])
    return _top(top)


def underwear(role):
    st = role["style"]
    if st in ("boy", "curly"):
        return path("M118 452 Q200 472 282 452 L284 520 L214 520 L200 500 L186 520 L116 520 Z", "#9fd3f5")
    if st == "girl":
        return (path("M132 330 Q200 318 268 330 L282 470 L280 512 L214 514 L200 496 L186 514 L120 512 "
                     "L118 470 Z", "#ffc6dd") + line(150, 330, 150, 292, 6) + line(250, 330, 250, 292, 6))
    if st == "beard":
        return path("M118 452 Q200 472 282 452 L286 540 L212 540 L200 506 L188 540 L114 540 Z", "#a8d8b9")
    return (path("M128 300 Q200 284 272 300 L280 440 Q200 456 120 440 Z", "#fbe3a5")
            + path("M118 452 Q200 472 282 452 L286 540 L212 540 L200 506 L188 540 L114 540 Z", "#c9b6ef"))


def shadow(big):
    rx = 150 if big else 130
    return ellipse(200, 704, rx, 20, "#6b4a6e", 0, opacity=0.18)


def clothes_shadow(role):
    return shadow(True) + path("M150 286 Q200 262 250 286 L250 300 Q200 284 150 300 Z", darker(role["shirt"], 0.7), 0)


# ---- whole patient -----------------------------------------------------------------------------

def portrait_body(role, face=("open", "normal", "smile"), dressed=True, extra=""):
    e, b, m = face
    out = body(role) + arm(role, "left") + arm(role, "right")
    if dressed:
        out += clothes(role)
    out += head(role) + cheeks() + eyes(e)
    if e in ("open", "wow"):
        out += eyeball(165, 162) + eyeball(235, 162)
    out += brows(b) + mouth(m) + hair(role) + extra
    return out


def write_all(wr):
    for r in ROLES_REF:
        key = r["key"]
        sheet = "role_" + key
        pieces = {"body": body(r), "arm_left": arm(r, "left"), "arm_right": arm(r, "right"),
                  "head": head(r), "hair": hair(r)}
        for part, content in pieces.items():
            x, y, w, h = window(part)
            wr.art(sheet, "role_%s_%s.png" % (key, part), w, h, content, (x, y, w, h))
        full = (0, 0, W, H)
        wr.art(sheet, "role_%s_clothes.png" % key, W, H, clothes(r), full)
        wr.art(sheet, "role_%s_underwear.png" % key, W, H, underwear(r), full)
        wr.art(sheet, "role_%s_clothes_yin.png" % key, W, H, clothes_shadow(r), full)
        wr.art(sheet, "role_%s_underwear_yin.png" % key, W, H, shadow(False), full)
        # portraits: carousel (centre and sides) and the completion popup
        glow = circle(200, 330, 190, PAL["butter"], 0, opacity=0.8) + circle(200, 330, 150, "#fff3c4", 0)
        sparkle = star(70, 120, 18, PAL["white"], 3) + star(336, 180, 14, PAL["white"], 3)
        wr.art("roles_card", "role_%s_check.png" % key, 300, 540,
               group(glow + sparkle + portrait_body(r, ("open", "up", "big")), "scale(0.75)"), (0, 0, 300, 540))
        wr.art("roles_card", "role_%s_uncheck.png" % key, 300, 540,
               group(portrait_body(r), "scale(0.75)"), (0, 0, 300, 540))
        plaster = group(rect(-22, -9, 44, 18, "#ffd9b0", r=8, sw=3) + rect(-7, -7, 14, 14, "#f7c08f", r=3, sw=0),
                        "translate(262 178) rotate(-25)")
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
