"""The small forms over the screens: the medical record book, the completion popup, the unlock
cards and the four choosers (band-aids, adornments, brush colours, patterns), with their art.

Every popup layout has a "Panel_geceng" of the design size at the origin: the code stretches it
over the whole window and it takes every touch, so nothing under a popup reacts.
"""
from svg import OUT, PAL, circle, ellipse, rect, path, poly, group, shine, heart, star
from anim import write_json, text
import draw

SHEET = "popups"

# The drawing screen paints with these colours, in this order (the chosen colour's index).
BRUSH_COLOURS = [(242, 255, 83), (104, 186, 240), (104, 241, 116), (255, 88, 138), (255, 169, 86),
                 (108, 236, 188), (236, 116, 108), (232, 111, 237), (115, 106, 236)]

DIM = [61, 42, 68]

# The record book: 2 columns × 3 rows of lines, each a tool picture, a box and its tick.
BOOK_W, BOOK_H = 560, 720
BOOK_COLUMNS = (140, 392)
BOOK_ROWS = (470, 310, 150)

# A chooser's board: a 3 × 3 grid of tiles under a header.
BOARD_W, BOARD_H = 560, 640
BOARD_COLUMNS = (130, 280, 430)
BOARD_ROWS = (420, 265, 110)
TILE = 136
TILE_PICTURE = 104  # the choice's picture fits a square this big on its tile


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


def cross(cx, cy, s, fill=PAL["coral"], sw=4):
    return (rect(cx - s * 0.3, cy - s, s * 0.6, s * 2, fill, r=s * 0.15, sw=sw)
            + rect(cx - s, cy - s * 0.3, s * 2, s * 0.6, fill, r=s * 0.15, sw=sw)
            + rect(cx - s * 0.3 + 2, cy - s * 0.3 + 2, s * 0.6 - 4, s * 0.6 - 4, fill, sw=0))


def book():
    """A clipboard page with a red-cross header and soft rules between the lines."""
    out = rect(10, 30, BOOK_W - 20, BOOK_H - 40, "#f7d9b8", r=44)
    out += rect(30, 50, BOOK_W - 60, BOOK_H - 90, PAL["cream"], r=32, sw=4)
    out += rect(BOOK_W / 2 - 90, 10, 180, 56, PAL["butter"], r=24) + circle(BOOK_W / 2, 38, 10, PAL["white"], 4)
    out += rect(60, 84, BOOK_W - 120, 80, "#ffe1dc", r=40, sw=0)
    out += cross(112, 124, 24) + text(BOOK_W / 2 + 30, 140, "My Record", 44, PAL["coral"], 8)
    for y in (BOOK_H - 390, BOOK_H - 230):
        out += path("M70 %d L%d %d" % (y, BOOK_W - 70, y), sw=4, stroke="#f0dcc4", stroke_dasharray="4 14")
    out += heart(BOOK_W - 86, BOOK_H - 70, 14, PAL["pink"], 3) + star(86, BOOK_H - 70, 14, PAL["yellow"], 3)
    return out


def tick():
    return (path("M18 50 L40 72 L78 22", sw=24, stroke=OUT) + path("M18 50 L40 72 L78 22", sw=14, stroke=PAL["green"])
            + shine(30, 44, 4, 7, -40, 0.6))


def board(colour, icon):
    out = rect(8, 8, BOARD_W - 16, BOARD_H - 16, PAL["cream"], r=48, sw=6)
    out += rect(26, 26, BOARD_W - 52, 92, colour, r=40, sw=0, opacity=0.8)
    out += group(icon, "translate(%g 72)" % (BOARD_W / 2))
    out += star(60, 72, 14, PAL["white"], 0) + star(BOARD_W - 130, 72, 10, PAL["white"], 0)
    return out


def board_icons():
    plaster = (group(rect(-56, -20, 112, 40, "#ffd9b0", r=18, sw=4) + rect(-18, -16, 36, 32, "#f7c08f", r=8, sw=0)
                     + circle(-36, -6, 3, OUT, 0) + circle(36, 6, 3, OUT, 0), "rotate(-12)"))
    ribbon = heart(-40, 0, 18, PAL["pink"], 4) + star(0, -2, 26, PAL["yellow"], 4) + heart(40, 0, 18, PAL["lilac"], 4)
    palette = (path("M-60 6 Q-60 -34 -6 -34 Q56 -34 58 2 Q60 30 30 26 Q10 22 10 36 Q8 44 -20 40 Q-60 36 -60 6 Z",
                    "#f6e3cf", 4)
               + "".join(circle(x, y, 9, _hex(BRUSH_COLOURS[i]), 3)
                         for i, (x, y) in enumerate(((-38, -4), (-14, -20), (14, -20), (36, -6)))))
    stamp = (rect(-22, -36, 44, 30, PAL["lilac"], r=12, sw=4) + rect(-40, -8, 80, 22, PAL["blue"], r=8, sw=4)
             + star(0, 30, 12, PAL["yellow"], 3))
    return {"bandaid": plaster, "adorn": ribbon, "brush": palette, "pattern": stamp}


def paint_blob(rgb):
    body = path("M50 12 Q78 10 86 36 Q96 64 72 84 Q50 98 28 84 Q6 70 12 44 Q18 14 50 12 Z", _hex(rgb))
    return body + shine(36, 34, 10, 6, -30, 0.55) + circle(68, 66, 4, "#ffffff", 0, opacity=0.5)


def card(w, h, colour):
    out = rect(8, 8, w - 16, h - 16, PAL["cream"], r=52, sw=6)
    out += rect(26, 26, w - 52, h - 52, "none", r=38, sw=5, stroke=colour, stroke_dasharray="2 16")
    # a warm glow in the middle, so the pale rays turning behind the picture can be seen
    out += circle(w / 2, h / 2, min(w, h) * 0.36, PAL["butter"], 0, opacity=0.8)
    for x, y in ((60, 60), (w - 60, 60), (60, h - 60), (w - 60, h - 60)):
        out += star(x, y, 14, PAL["yellow"], 3)
    return out


def ribbon():
    out = poly([(20, 40), (70, 40), (70, 120), (44, 104), (20, 120)], "#f4a09c")
    out += poly([(500, 40), (450, 40), (450, 120), (476, 104), (500, 120)], "#f4a09c")
    out += rect(50, 16, 420, 96, PAL["coral"], r=40) + shine(120, 40, 40, 8, 0, 0.35)
    return out + text(260, 84, "Well done!", 50, PAL["white"], 8)


def write_art(wr):
    wr.art(SHEET, "bingliben_bg.png", BOOK_W, BOOK_H, book())
    wr.art(SHEET, "bingliben_box.png", 80, 80, rect(8, 8, 64, 64, PAL["white"], r=18) + shine(26, 22, 8, 4, -20, 0.4))
    wr.art(SHEET, "bingliben_tick.png", 96, 96, tick())
    wr.art(SHEET, "complete_ribbon.png", 520, 140, ribbon())
    wr.art(SHEET, "unlock_card_role.png", 500, 740, card(500, 740, PAL["lilac"]))
    wr.art(SHEET, "unlock_card_keshi.png", 500, 560, card(500, 560, PAL["mint"]))
    wr.art(SHEET, "choice_tile.png", TILE, TILE, rect(6, 6, TILE - 12, TILE - 12, PAL["white"], r=30, sw=5)
           + rect(18, 16, TILE - 36, 28, PAL["butter"], r=14, sw=0, opacity=0.5))
    for kind, icon in board_icons().items():
        colour = {"bandaid": PAL["peach"], "adorn": PAL["pink"], "brush": PAL["sky"], "pattern": PAL["lilac"]}[kind]
        wr.art(SHEET, "choice_board_%s.png" % kind, BOARD_W, BOARD_H, board(colour, icon))
    for i, rgb in enumerate(BRUSH_COLOURS, 1):
        wr.art(SHEET, "brush_colour_0%d.png" % i, 100, 100, paint_blob(rgb))


# ---- layouts ----

def dim_panel(opacity):
    return {"type": "Layout", "name": "Panel_geceng", "size": [640, 960], "backgroundColor": DIM,
            "backgroundOpacity": opacity, "touchEnabled": True}


def close_button(x, y):
    return {"type": "Button", "name": "Button_close", "normal": "btn_close.png", "pressed": "btn_close_down.png",
            "position": [x, y], "zOrder": 5}


def image(name, picture, pos, **kw):
    w = {"type": "ImageView", "name": name, "position": list(pos)}
    if picture:
        w["image"] = picture
    w.update(kw)
    return w


def popup(root_name, children):
    return {"designSize": [640, 960], "root": {"type": "Layout", "name": root_name, "size": [640, 960],
                                               "children": children}}


def bingliben_layout():
    lines = []
    for n in range(1, 7):
        cx, cy = BOOK_COLUMNS[(n - 1) % 2], BOOK_ROWS[(n - 1) // 2]
        lines.append(image("Image_%d" % n, "", (cx - 50, cy), visible=False, scale=0.9))
        lines.append(image("Image_1%d" % n, "bingliben_box.png", (cx + 70, cy), visible=False))
        lines.append(image("Image_2%d" % n, "bingliben_tick.png", (cx + 76, cy + 8), visible=False, zOrder=1))
    book_image = image("Image_bg", "bingliben_bg.png", (320, 480), touchEnabled=True, zOrder=1,
                       children=lines + [close_button(BOOK_W - 46, BOOK_H - 60)])
    return popup("Panel_bingliben", [dim_panel(110), book_image])


def complete_layout():
    return popup("Panel_complete", [
        dim_panel(0),
        image("Image_person", "role_boy_complete.png", (320, 430), zOrder=1),
        image("Image_ribbon", "complete_ribbon.png", (320, 800), zOrder=1),
    ])


def unlock_layout(root_name, card_picture, w, h, picture_y):
    card_image = image("Image_unlockbg", card_picture, (320, 480), children=[
        image("Image_1", "", (w / 2, h - 90), zOrder=3),
        image("Image_2", "", (w / 2, picture_y), zOrder=3),
    ])
    return popup(root_name, [dim_panel(120), card_image])


def fitted_scale(w, h):
    return round(min(1.4, TILE_PICTURE / float(max(w, h))), 3)


def chooser_layout(root_name, board_name, kind, pictures):
    """`pictures`: the nine (picture, width, height) in choice order."""
    buttons = []
    for n, (picture, w, h) in enumerate(pictures, 1):
        x, y = BOARD_COLUMNS[(n - 1) % 3], BOARD_ROWS[(n - 1) // 3]
        buttons.append({"type": "Button", "name": "Button_%d" % n, "normal": "choice_tile.png", "position": [x, y],
                        "children": [image("Image_choice", picture, (TILE / 2, TILE / 2 - 4),
                                           scale=fitted_scale(w, h))]})
    board_image = image(board_name, "choice_board_%s.png" % kind, (320, 480), touchEnabled=True, zOrder=1,
                        children=buttons + [close_button(BOARD_W - 40, BOARD_H - 46)])
    return popup(root_name, [dim_panel(90), board_image])


def layouts(root):
    write_json(root, "UI/UI_Bingliben.json", bingliben_layout())
    write_json(root, "UI/UI_Complete.json", complete_layout())
    write_json(root, "UI/UI_UnlockRole.json", unlock_layout("Panel_unlockrole", "unlock_card_role.png", 500, 740, 330))
    write_json(root, "UI/UI_UnlockKeshi.json", unlock_layout("Panel_unlockkeshi", "unlock_card_keshi.png", 500, 560, 230))
    bandaids = [("chuangketie_0%d.png" % i, 120, 100) for i in range(1, 10)]
    adorns = [("prop_adorn_0%d.png" % i, w, h) for i, (_, w, h) in enumerate(draw.adornments(), 1)]
    _, stamp = draw.patterns()
    patterns = [("tuan_0%d.png" % i, stamp, stamp) for i in range(1, 10)]
    brushes = [("brush_colour_0%d.png" % i, 100, 100) for i in range(1, 10)]
    write_json(root, "UI/UI_BandAid.json", chooser_layout("Panel_bandaid", "Image_bandaidbg", "bandaid", bandaids))
    write_json(root, "UI/UI_Adorn.json", chooser_layout("Panel_adorn", "Image_adornbg", "adorn", adorns))
    write_json(root, "UI/UI_Brush.json", chooser_layout("Panel_brush", "Image_pencilbg", "brush", brushes))
    write_json(root, "UI/UI_Pattern.json", chooser_layout("Panel_pattern", "Image_patternbg", "pattern", patterns))


def write_all(root, wr):
    write_art(wr)
    layouts(root)
