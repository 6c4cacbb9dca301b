"""The puzzle popups: four bone jigsaws, the brain jigsaw, and the vessel and nerve line puzzles.

Every piece is cut from one drawing of the whole bone or brain, and the same frame is used for the
loose piece and for its target, so the two always have the same size. All positions below are in
the board's own space (x right, y up), the same numbers the art is cut with.
"""
import math

from svg import OUT, PAL, circle, ellipse, rect, path, line, group, shine, star, heart
from anim import write_json

SHEET = "puzzles"
BOARD_W, BOARD_H = 600, 700          # the jigsaw board
LINE_W, LINE_H = 600, 760            # the line puzzles' board
BUTTON_W, BUTTON_H = 180, 86
BONE_CX, BONE_TOP, BONE_H = 170, 640, 560   # the upright bone's centre x and top on the board
BONE_MARGIN = 5                      # room for the outline around a bone piece
CUT = 10                             # depth of the zigzag of a break
BONE = "#f7f0e2"
BONE_SHADE = "#eadfcb"

# role background -> (bone shape, pieces, home slots of the loose pieces on the board). The slots keep
# the turned pieces clear of the bone and inside the board's frame.
BONES = {
    "Image_bg_nantuigu": ("thigh_m", 5, [(355, 585), (485, 520), (355, 405), (485, 340), (420, 200)]),
    "Image_bg_nvbigu": ("arm_f", 5, [(485, 585), (355, 520), (485, 405), (355, 340), (460, 200)]),
    "Image_bg_nanbigu": ("arm_m", 5, [(355, 585), (485, 540), (355, 400), (485, 330), (410, 205)]),
    "Image_bg_nvtuigu": ("thigh_f", 4, [(355, 575), (480, 455), (355, 335), (480, 215)]),
}

# shape -> (shaft width, knob radius, knob spread, outline of the bone's ends)
SHAPES = {
    "thigh_m": (56, 38, 30, "thigh"),
    "thigh_f": (50, 34, 28, "thigh"),
    "arm_m": (44, 33, 26, "arm"),
    "arm_f": (38, 30, 24, "arm"),
}
BONE_W = 150  # every bone fits this width (knobs included)


def _bone_parts(shape):
    """The bone as circles and a shaft, in bone space: x 0..BONE_W, y 0..BONE_H, y down."""
    shaft, r, spread, ends = SHAPES[shape]
    cx = BONE_W / 2
    parts = [("rect", cx - shaft / 2, r, shaft, BONE_H - 2 * r)]
    if ends == "thigh":
        # a round head leaning out at the top, two knuckles at the knee
        parts += [("circle", cx - spread + 4, r + 2, r + 2), ("circle", cx + spread, r + 8, r - 4),
                  ("circle", cx - spread, BONE_H - r, r), ("circle", cx + spread, BONE_H - r, r)]
    else:
        parts += [("circle", cx, r + 2, r + 4), ("circle", cx + spread * 0.6, r + 10, r - 8),
                  ("circle", cx - spread * 0.8, BONE_H - r, r - 2), ("circle", cx + spread * 0.8, BONE_H - r, r - 2)]
    return parts


def _shapes(parts, fill, sw, stroke=OUT, **kw):
    out = ""
    for p in parts:
        if p[0] == "rect":
            out += rect(p[1], p[2], p[3], p[4], fill, r=p[3] / 2.5, sw=sw, stroke=stroke, **kw)
        else:
            out += circle(p[1], p[2], p[3], fill, sw, stroke=stroke, **kw)
    return out


def _silhouette(parts, fill, outline=5, **kw):
    """Filled shapes with one outline around their union: a thick stroked pass under a flat one."""
    return _shapes(parts, fill, outline * 2, **kw) + _shapes(parts, fill, 0)


def _zigzag(y, x0, x1, seed, steps=14):
    pts = []
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        pts.append((x, y + (CUT if (i + seed) % 2 else -CUT)))
    return pts


def _cuts(count):
    """The y of each break between pieces, in bone space."""
    return [BONE_H * i / count for i in range(1, count)]


def _bone_drawing(shape):
    parts = _bone_parts(shape)
    cx = BONE_W / 2
    return (_silhouette(parts, BONE) + rect(cx - 6, 80, 12, BONE_H - 160, BONE_SHADE, r=6, sw=0)
            + shine(cx - 14, 60, 8, 18, 0, 0.6))


def _piece_bounds(count, k):
    """Piece k's canvas in bone space: (x, y, w, h)."""
    cuts = [0.0] + _cuts(count) + [float(BONE_H)]
    top = cuts[k] - (CUT if k > 0 else 0) - BONE_MARGIN
    bottom = cuts[k + 1] + (CUT if k < count - 1 else 0) + BONE_MARGIN
    return -BONE_MARGIN, top, BONE_W + 2 * BONE_MARGIN, bottom - top


def _band(count, k):
    """The polygon of piece k: between the zigzag above it and the one below it."""
    cuts = _cuts(count)
    x0, x1 = -20, BONE_W + 20
    top = _zigzag(cuts[k - 1], x0, x1, k) if k > 0 else [(x0, -20), (x1, -20)]
    bottom = _zigzag(cuts[k], x0, x1, k + 1) if k < count - 1 else [(x0, BONE_H + 20), (x1, BONE_H + 20)]
    pts = top + list(reversed(bottom))
    return "M" + " L".join("%g %g" % p for p in pts) + " Z"


def bone_piece(shape, count, k, uid):
    """Piece k of the bone: the drawing cut along its breaks, with the outline along each cut."""
    parts = _bone_parts(shape)
    cuts = _cuts(count)
    edges = ""
    for j in (k - 1, k):
        if 0 <= j < count - 1:
            pts = _zigzag(cuts[j], -20, BONE_W + 20, j + 1)
            edges += path("M" + " L".join("%g %g" % p for p in pts), sw=8)
    defs = ('<defs><clipPath id="b%s"><path d="%s"/></clipPath><clipPath id="s%s">%s</clipPath></defs>'
            % (uid, _band(count, k), uid, _shapes(parts, "#000", 0)))
    inner = _bone_drawing(shape) + '<g clip-path="url(#s%s)">%s</g>' % (uid, edges)
    return defs + '<g clip-path="url(#b%s)">%s</g>' % (uid, inner)


def bone_guide(shape):
    """The dashed outline of the whole bone, where the pieces go."""
    parts = _bone_parts(shape)
    return (_shapes(parts, "#ffffff", 6, stroke="#c9b3c6", stroke_dasharray="14 10", opacity=0.9)
            + _shapes(parts, "#fbf7ff", 0))


def bone_whole(shape):
    return _bone_drawing(shape) + star(BONE_W - 18, 40, 12, PAL["yellow"], 3) + star(18, BONE_H - 60, 9, PAL["yellow"], 3)


# ---- the brain -------------------------------------------------------------------------------------

BRAIN_W, BRAIN_H = 400, 300
BRAIN_CENTRE = (300, 518)              # on the board
BRAIN_COLS, BRAIN_ROWS = 3, 2
WAVE = 9
BRAIN_SLOTS = [(490, 112), (110, 272), (300, 112), (490, 272), (110, 112), (300, 272)]
BRAIN_PINK, BRAIN_DARK = "#f9b7cf", "#e58fb0"


def _brain_outline():
    """A rounded two-lobed brain in brain space (x 0..BRAIN_W, y 0..BRAIN_H, y down)."""
    return ("M200 22 C240 -4 300 6 330 40 C386 44 408 110 390 150 C414 200 380 262 320 266 "
            "C296 300 230 300 206 272 L194 272 C170 300 104 300 80 266 C20 262 -14 200 10 150 "
            "C-8 110 14 44 70 40 C100 6 160 -4 200 22 Z")


def _brain_folds():
    folds = ["M200 30 L200 268", "M70 90 Q110 70 130 110 T190 120", "M40 170 Q80 140 120 180 T180 190",
             "M90 240 Q120 210 160 236", "M330 90 Q290 70 270 110 T210 120", "M360 170 Q320 140 280 180 T220 190",
             "M310 240 Q280 210 240 236", "M120 56 Q140 80 168 64", "M280 56 Q260 80 232 64"]
    return "".join(path(d, sw=5, stroke=BRAIN_DARK) for d in folds)


def _brain_drawing():
    return (path(_brain_outline(), BRAIN_PINK, 6) + _brain_folds()
            + shine(110, 70, 30, 12, -20, 0.5) + shine(290, 70, 30, 12, 20, 0.4))


def _wavy(a, b, fixed, vertical, seed):
    """A wavy cut from a to b (along y when vertical, else along x) at the fixed other coordinate."""
    pts = []
    for i in range(9):
        t = a + (b - a) * i / 8
        d = WAVE * math.sin(i * 1.6 + seed)
        pts.append((fixed + d, t) if vertical else (t, fixed + d))
    return pts


def _brain_cells():
    return ([BRAIN_W * i / BRAIN_COLS for i in range(BRAIN_COLS + 1)],
            [BRAIN_H * j / BRAIN_ROWS for j in range(BRAIN_ROWS + 1)])


def _brain_region(c, r):
    """The outline of cell (column c, row r), with wavy inner edges."""
    xs, ys = _brain_cells()
    big = 40
    x0, x1 = (xs[c] if c > 0 else -big), (xs[c + 1] if c < BRAIN_COLS - 1 else BRAIN_W + big)
    y0, y1 = (ys[r] if r > 0 else -big), (ys[r + 1] if r < BRAIN_ROWS - 1 else BRAIN_H + big)
    top = _wavy(x0, x1, y0, False, 1) if r > 0 else [(x0, y0), (x1, y0)]
    right = _wavy(y0, y1, x1, True, c + 2) if c < BRAIN_COLS - 1 else [(x1, y0), (x1, y1)]
    bottom = list(reversed(_wavy(x0, x1, y1, False, 1))) if r < BRAIN_ROWS - 1 else [(x1, y1), (x0, y1)]
    left = list(reversed(_wavy(y0, y1, x0, True, c + 1))) if c > 0 else [(x0, y1), (x0, y0)]
    pts = top + right + bottom + left
    return "M" + " L".join("%g %g" % p for p in pts) + " Z", pts


def _brain_bounds(c, r):
    xs, ys = _brain_cells()
    m = WAVE + 6
    x0 = xs[c] - (m if c > 0 else 6)
    x1 = xs[c + 1] + (m if c < BRAIN_COLS - 1 else 6)
    y0 = ys[r] - (m if r > 0 else 6)
    y1 = ys[r + 1] + (m if r < BRAIN_ROWS - 1 else 6)
    return x0, y0, x1 - x0, y1 - y0


def brain_piece(c, r):
    region, pts = _brain_region(c, r)
    uid = "%d%d" % (c, r)
    edges = path("M" + " L".join("%g %g" % p for p in pts) + " Z", sw=8)
    defs = ('<defs><clipPath id="r%s"><path d="%s"/></clipPath><clipPath id="o%s"><path d="%s"/></clipPath></defs>'
            % (uid, region, uid, _brain_outline()))
    inner = _brain_drawing() + '<g clip-path="url(#o%s)">%s</g>' % (uid, edges)
    return defs + '<g clip-path="url(#r%s)">%s</g>' % (uid, inner)


# ---- boards, buttons, the line puzzles --------------------------------------------------------------

def board(col, dots):
    out = rect(8, 8, BOARD_W - 16, BOARD_H - 16, PAL["cream"], r=44, sw=6) + rect(26, 26, BOARD_W - 52, BOARD_H - 52, col, r=32, sw=0)
    for i, (x, y) in enumerate(dots):
        out += circle(x, y, 10 + (i % 3) * 4, PAL["white"], 0, opacity=0.55)
    return out


def ok_button():
    w, h = BUTTON_W, BUTTON_H
    return (rect(6, 10, w - 12, h - 14, "#74c08e", r=(h - 14) / 2, sw=0) + rect(6, 4, w - 12, h - 14, PAL["green"], r=(h - 14) / 2)
            + rect(24, 12, w - 48, 18, PAL["white"], r=9, sw=0, opacity=0.35)
            + path("M66 40 L84 58 L116 24", sw=11, stroke=PAL["white"]))


# line puzzles: for each line its y on the board, the gap's two x, and the wave's phase
LINES = [(600, 230, 390, 0.0), (400, 170, 330, 1.7), (200, 270, 430, 3.1)]
LINE_X0, LINE_X1 = 70, 530
LINE_CANVAS = (520, 140)
END_SIZE = 84


def _wave_y(x, phase):
    return 28 * math.sin((x - LINE_X0) / 70.0 + phase)


def _curve(x0, x1, phase, y0):
    """Points of the line from x0 to x1 in the line's own canvas (y down), centred on y0."""
    cw, ch = LINE_CANVAS
    left = (LINE_X0 + LINE_X1) / 2 - cw / 2
    n = max(2, int((x1 - x0) / 8))
    return [(x0 + (x1 - x0) * i / n - left, ch / 2 - _wave_y(x0 + (x1 - x0) * i / n, phase)) for i in range(n + 1)]


def _poly(pts):
    return "M" + " L".join("%.1f %.1f" % p for p in pts)


def tube(pts, col, width):
    d = _poly(pts)
    return (path(d, sw=width + 10) + path(d, sw=width, stroke=col)
            + path(d, sw=width * 0.25, stroke=PAL["white"], opacity=0.35, transform="translate(0 -%g)" % (width * 0.22)))


def nerve(pts, col, width):
    out = ""
    for n, i in enumerate(range(3, len(pts) - 3, 9)):
        x, y = pts[i]
        side = -1 if n % 2 else 1
        tip = (x + 10, y - side * width * 1.3)
        out += line(x, y, tip[0], tip[1], 5) + circle(tip[0], tip[1], 8, col, 4)
    return out + tube(pts, col, width)


def _open_ends(pts, col, width):
    """The cut ends of a broken line: a darker opening, so a child sees where the line is open."""
    return "".join(ellipse(x, y, width * 0.22, width * 0.3, col, 3) for x, y in pts)


KINDS = {
    "vessels": dict(layout="UI_Bloodvessels.json", draw=tube, col=PAL["red"], dark="#b8505a", width=30, board="#ffe1e4",
                    spots=PAL["coral"], frame=PAL["coral"]),
    "nerves": dict(layout="UI_Nervus.json", draw=nerve, col=PAL["yellow"], dark="#d9a93a", width=22, board="#e6ddf7",
                   spots=PAL["lilac"], frame=PAL["lilac"]),
}


def line_board(kind):
    k = KINDS[kind]
    out = rect(8, 8, LINE_W - 16, LINE_H - 16, k["board"], r=44, sw=6)
    for i in range(16):  # soft cells spread evenly by the golden angle
        a, d = i * 2.39996, math.sqrt((i + 0.5) / 16)
        x, y = LINE_W / 2 + 250 * d * math.cos(a), LINE_H / 2 + 330 * d * math.sin(a)
        out += circle(x, y, 12 + (i % 3) * 6, k["spots"], 0, opacity=0.35)
    return out


def line_frame(kind):
    col = KINDS[kind]["frame"]
    return (rect(7, 7, LINE_W - 14, LINE_H - 14, "none", r=44, sw=14, stroke=col) + rect(7, 7, LINE_W - 14, LINE_H - 14, "none", r=44, sw=4)
            + heart(LINE_W / 2, 18, 14, PAL["white"], 4))


def line_pictures(kind, k):
    """Line k: (broken line, dashes over its gap, joined line), all on the same canvas."""
    line_kind = KINDS[kind]
    y, gap0, gap1, phase = LINES[k]
    draw, col, width = line_kind["draw"], line_kind["col"], line_kind["width"]
    left, right = _curve(LINE_X0, gap0, phase, y), _curve(gap1, LINE_X1, phase, y)
    broken = draw(left, col, width) + draw(right, col, width) + _open_ends([left[-1], right[0]], line_kind["dark"], width)
    dashes = path(_poly(_curve(gap0 + 14, gap1 - 14, phase, y)), sw=9, stroke=OUT, stroke_dasharray="4 16", opacity=0.7)
    joined = draw(_curve(LINE_X0, LINE_X1, phase, y), col, width)
    return broken, dashes, joined


def end_points(k):
    """The two ends of line k's gap on the board (x, y up)."""
    y, gap0, gap1, phase = LINES[k]
    return [(gap0, y + _wave_y(gap0, phase)), (gap1, y + _wave_y(gap1, phase))]


# ---- layouts ------------------------------------------------------------------------------------------

def _image(name, frame, pos, **kw):
    w = {"type": "ImageView", "name": name, "image": frame, "position": [round(pos[0], 1), round(pos[1], 1)]}
    w.update(kw)
    return w


def _dim():
    return {"type": "Layout", "name": "Panel_geceng", "size": [640, 960], "backgroundColor": [61, 42, 68],
            "backgroundOpacity": 140, "touchEnabled": True}


def _gps(children):
    # Anchored at its centre, so scaling its position by the screen's stretch keeps it centred.
    return {"type": "Layout", "name": "Panel_gps", "size": [640, 960], "anchor": [0.5, 0.5], "position": [320, 480],
            "children": children}


# The success button comes up once every piece is home, where the loose pieces lay: inside the board,
# right of the bone, so that it never lands on the dimmed tray of a short screen.
def _button():
    return _image("Image_button", "pinjie_btn_ok.png", (BOARD_W - BUTTON_W / 2 - 60, BUTTON_H / 2 + 50), zOrder=4)


def _bone_background(name, visible):
    shape, count, slots = BONES[name]
    key = name[len("Image_bg_"):]
    targets, pieces = [], []
    for k in range(count):
        x, y, w, h = _piece_bounds(count, k)
        centre = (BONE_CX - BONE_W / 2 + x + w / 2, BONE_TOP - (y + h / 2))
        frame = "pinjie_%s_%d.png" % (key, k + 1)
        targets.append(_image("Image_2%d" % (k + 1), frame, centre, visible=False, zOrder=2))
        pieces.append(_image("Image_%d" % (k + 1), frame, slots[k], rotation=-90, touchEnabled=True, zOrder=3))
    centre = (BONE_CX, BONE_TOP - BONE_H / 2)
    dise = {"type": "Layout", "name": "Panel_dise", "size": [BOARD_W, BOARD_H], "zOrder": 1, "children": [
        _image("Image_zhiyin", "pinjie_%s_zhiyin.png" % key, centre),
        _image("Image_wanzheng", "pinjie_%s_wanzheng.png" % key, centre, visible=False, zOrder=3)] + targets}
    return _image(name, "pinjie_board.png", (320, 565), visible=visible, children=[dise, _button()] + pieces)


def _brain_background():
    targets, pieces = [], []
    cx0, cy0 = BRAIN_CENTRE[0] - BRAIN_W / 2, BRAIN_CENTRE[1] + BRAIN_H / 2
    for r in range(BRAIN_ROWS):
        for c in range(BRAIN_COLS):
            i = r * BRAIN_COLS + c
            x, y, w, h = _brain_bounds(c, r)
            frame = "pinjie_brain_%d.png" % (i + 1)
            targets.append(_image("Image_2%d" % (i + 1), frame, (cx0 + x + w / 2, cy0 - (y + h / 2)), visible=False, zOrder=2))
            pieces.append(_image("Image_%d" % (i + 1), frame, BRAIN_SLOTS[i], touchEnabled=True, zOrder=3))
    dise = {"type": "Layout", "name": "Panel_dise", "size": [BOARD_W, BOARD_H], "zOrder": 1, "children": [
        _image("Image_zhiyin", "pinjie_brain_zhiyin.png", BRAIN_CENTRE),
        _image("Image_wanzheng", "pinjie_brain_wanzheng.png", BRAIN_CENTRE, visible=False, zOrder=3)] + targets}
    return _image("Image_bg", "pinjie_board_brain.png", (320, 565), children=[dise, _button()] + pieces)


def _line_layout(kind):
    children = []
    for k in range(3):
        y = LINES[k][0]
        children.append(_image("Image_%d" % (k + 1), "pinjie_%s_line_%d.png" % (kind, k + 1), (300, y), zOrder=1, children=[
            _image("Image_xuxian", "pinjie_%s_xuxian_%d.png" % (kind, k + 1), (LINE_CANVAS[0] / 2, LINE_CANVAS[1] / 2))]))
        children.append(_image("Image_1%d" % (k + 1), "pinjie_%s_joined_%d.png" % (kind, k + 1), (300, y), visible=False, zOrder=1))
    for k in range(3):
        for j, p in enumerate(end_points(k)):
            children.append(_image("Image_2%d" % (2 * k + j + 1), "pinjie_endpoint.png", p, visible=False, zOrder=2))
    frame = _image("Image_waikuang", "pinjie_%s_frame.png" % kind, (LINE_W / 2, LINE_H / 2), zOrder=5, children=[
        _image("Image_button", "pinjie_btn_ok.png", (LINE_W / 2, BUTTON_H / 2 + 30), zOrder=1)])
    bg = _image("Image_bg", "pinjie_%s_bg.png" % kind, (320, 540), children=children + [frame])
    touch = {"type": "Layout", "name": "Panel_touch", "size": [640, 960], "zOrder": 2}
    root = {"type": "Layout", "name": "Panel_pinjie", "size": [640, 960], "children": [_dim(), dict(bg, zOrder=1), touch]}
    return {"designSize": [640, 960], "root": root}


def layouts(root):
    bones = [_bone_background(name, False) for name in BONES]
    write_json(root, "UI/UI_Gugepinjie.json", {"designSize": [640, 960], "root": {
        "type": "Layout", "name": "Panel_pinjie", "size": [640, 960], "children": [_dim(), dict(_gps(bones), zOrder=1)]}})
    write_json(root, "UI/UI_Brainjigsaw.json", {"designSize": [640, 960], "root": {
        "type": "Layout", "name": "Panel_pinjie", "size": [640, 960], "children": [_dim(), dict(_gps([_brain_background()]), zOrder=1)]}})
    for kind, line_kind in KINDS.items():
        write_json(root, "UI/" + line_kind["layout"], _line_layout(kind))


# ---- art ------------------------------------------------------------------------------------------------

BOARD_DOTS = [(80, 90), (520, 640), (540, 120), (60, 620), (300, 40), (560, 380)]


def art(wr):
    wr.art(SHEET, "pinjie_board.png", BOARD_W, BOARD_H, board("#e3f3ec", BOARD_DOTS))
    wr.art(SHEET, "pinjie_board_brain.png", BOARD_W, BOARD_H, board("#f1e8fb", BOARD_DOTS))
    wr.art(SHEET, "pinjie_btn_ok.png", BUTTON_W, BUTTON_H, ok_button())
    wr.art(SHEET, "pinjie_endpoint.png", END_SIZE, END_SIZE, circle(END_SIZE / 2, END_SIZE / 2, END_SIZE / 2 - 4, PAL["white"], 4, opacity=0.5))
    for name, (shape, count, _) in BONES.items():
        key = name[len("Image_bg_"):]
        for k in range(count):
            x, y, w, h = _piece_bounds(count, k)
            wr.art(SHEET, "pinjie_%s_%d.png" % (key, k + 1), w, h, bone_piece(shape, count, k, "%s%d" % (key, k)), vb=(x, y, w, h))
        vb = (-BONE_MARGIN, -BONE_MARGIN, BONE_W + 2 * BONE_MARGIN, BONE_H + 2 * BONE_MARGIN)
        wr.art(SHEET, "pinjie_%s_zhiyin.png" % key, vb[2], vb[3], bone_guide(shape), vb=vb)
        wr.art(SHEET, "pinjie_%s_wanzheng.png" % key, vb[2], vb[3], bone_whole(shape), vb=vb)
    for r in range(BRAIN_ROWS):
        for c in range(BRAIN_COLS):
            x, y, w, h = _brain_bounds(c, r)
            wr.art(SHEET, "pinjie_brain_%d.png" % (r * BRAIN_COLS + c + 1), w, h, brain_piece(c, r), vb=(x, y, w, h))
    vb = (-8, -8, BRAIN_W + 16, BRAIN_H + 16)
    guide = path(_brain_outline(), "#fbf7ff", 6, stroke="#c9b3c6", stroke_dasharray="14 10")
    wr.art(SHEET, "pinjie_brain_zhiyin.png", vb[2], vb[3], guide, vb=vb)
    whole = _brain_drawing() + star(370, 30, 14, PAL["yellow"], 3) + star(30, 40, 10, PAL["yellow"], 3)
    wr.art(SHEET, "pinjie_brain_wanzheng.png", vb[2], vb[3], whole, vb=vb)
    for kind in KINDS:
        wr.art(SHEET, "pinjie_%s_bg.png" % kind, LINE_W, LINE_H, line_board(kind))
        wr.art(SHEET, "pinjie_%s_frame.png" % kind, LINE_W, LINE_H, line_frame(kind))
        for k in range(3):
            broken, dashes, joined = line_pictures(kind, k)
            cw, ch = LINE_CANVAS
            wr.art(SHEET, "pinjie_%s_line_%d.png" % (kind, k + 1), cw, ch, broken)
            wr.art(SHEET, "pinjie_%s_xuxian_%d.png" % (kind, k + 1), cw, ch, dashes)
            wr.art(SHEET, "pinjie_%s_joined_%d.png" % (kind, k + 1), cw, ch, joined)


def write_all(root, wr):
    art(wr)
    layouts(root)
