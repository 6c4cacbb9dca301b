"""The drawing screen and the photo popup: their buttons, the tool panel, the prop strip, the photo
frame, and the layouts "UI_draw.json" and "UI_Camera.json"."""
from svg import OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star
from anim import write_json
from ui import round_button, ROOM_FLOOR
from popups import BRUSH_COLOURS  # the colour chooser's swatches, in order

SHEET = "drawscreen"
# The patient's canvas centre stands this far above the room's floor line, as on the treatment
# screen but a little lower: the prop strip and the buttons take the floor's front.
STAND = 327


def _hex(rgb):
    return "#%02x%02x%02x" % rgb


def icons():
    w = PAL["white"]
    crayon = (group(rect(46, 20, 18, 56, PAL["yellow"], r=4, sw=4) + poly([(46, 76), (64, 76), (55, 92)], PAL["peach"], 4),
                    "rotate(35 55 56)"))
    palette = (path("M55 24 Q88 24 90 52 Q92 72 72 70 Q62 70 64 80 Q66 92 50 90 Q22 86 22 56 Q24 24 55 24 Z", w, 4)
               + circle(42, 44, 7, _hex(BRUSH_COLOURS[3]), 0) + circle(60, 38, 7, _hex(BRUSH_COLOURS[1]), 0)
               + circle(76, 50, 7, _hex(BRUSH_COLOURS[2]), 0) + circle(38, 64, 7, _hex(BRUSH_COLOURS[0]), 0))
    return {
        "draw": crayon,
        "adorn": star(55, 56, 28, PAL["yellow"], 4) + shine(46, 44, 5, 3, -30, 0.6),
        "keshi": rect(34, 26, 42, 60, w, r=8, sw=4) + circle(66, 58, 4, OUT, 0) + rect(28, 84, 54, 6, w, r=3, sw=3),
        "return": path("M70 36 L44 56 L70 76", sw=10, stroke=w),
        "eraser": group(rect(30, 44, 52, 26, PAL["pink"], r=6, sw=4) + rect(30, 44, 20, 26, w, r=6, sw=4), "rotate(-25 55 57)"),
        "brushes": palette,
        "pattern": star(42, 44, 13, PAL["yellow"], 3) + heart(68, 46, 11, PAL["coral"], 3) + circle(54, 74, 10, PAL["sky"], 3),
        "email": rect(26, 36, 58, 40, w, r=6, sw=4) + path("M28 40 L55 60 L82 40", sw=4),
        "photos": rect(26, 32, 58, 48, w, r=8, sw=4) + poly([(32, 74), (48, 52), (60, 66), (68, 58), (78, 74)], PAL["green"], 3)
        + circle(70, 44, 6, PAL["yellow"], 3),
    }


BUTTON_COLS = dict(draw=PAL["orange"], adorn=PAL["pink"], keshi=PAL["blue"], eraser=PAL["lilac"],
                   brushes=PAL["green"], pattern=PAL["yellow"], email=PAL["blue"], photos=PAL["green"])
BUTTON_COLS["return"] = PAL["coral"]


def art(wr):
    ic = icons()
    for name, col in BUTTON_COLS.items():
        wr.art(SHEET, "btn_%s.png" % name, 110, 110, round_button(col, ic[name]))
        wr.art(SHEET, "btn_%s_down.png" % name, 110, 110,
               group(round_button(col, ic[name]), "translate(55 55) scale(0.92) translate(-55 -55)", 0.9))
    # the soft strip behind the main buttons and the tool panel's tray
    wr.art(SHEET, "draw_prop_bg.png", 640, 170, rect(-20, 24, 680, 170, PAL["cream"], r=60, sw=5, opacity=0.92)
           + rect(40, 40, 560, 18, PAL["white"], r=9, sw=0, opacity=0.6))
    wr.art(SHEET, "draw_tools_bg.png", 480, 150, rect(6, 6, 468, 138, PAL["butter"], r=60, sw=5)
           + rect(30, 18, 420, 20, PAL["white"], r=10, sw=0, opacity=0.5))
    # the plate under the chosen drawing tool: a white glow ringed in coral, with two sparkles
    wr.art(SHEET, "draw_selected.png", 150, 150, circle(75, 75, 68, PAL["white"], 0, opacity=0.85)
           + circle(75, 75, 66, "none", 7, stroke=PAL["coral"]) + star(128, 26, 11, PAL["yellow"], 3)
           + star(22, 122, 8, PAL["yellow"], 3))
    # the photo frame: a friendly instant-camera print with a polka-dot border
    # the white window matches "Panel_photo" (420 x 630 at (50, 140) from the bottom left)
    frame = rect(6, 6, 508, 808, PAL["cream"], r=40, sw=6) + rect(44, 44, 432, 642, PAL["white"], r=12, sw=4)
    for i in range(5):
        frame += circle(100 + i * 80, 24, 6, (PAL["pink"], PAL["sky"], PAL["yellow"])[i % 3], 0)
    wr.art(SHEET, "photo_frame.png", 520, 820, frame)


def _btn(name, frame, pos, **kw):
    w = {"type": "Button", "name": name, "normal": "btn_%s.png" % frame, "pressed": "btn_%s_down.png" % frame,
         "position": list(pos)}
    w.update(kw)
    return w


def draw_layout():
    tools = {"type": "Layout", "name": "Panel_brush_bg", "size": [640, 170], "position": [0, 0], "visible": False,
             "zOrder": 5, "children": [
                 {"type": "ImageView", "name": "Image_tools_bg", "image": "draw_tools_bg.png", "position": [320, 80]},
                 # under the chosen tool; the screen moves it there
                 {"type": "ImageView", "name": "Image_selected", "image": "draw_selected.png", "position": [320, 80],
                  "visible": False},
                 _btn("Button_eraser", "eraser", (180, 80)),
                 _btn("Button_brushes", "brushes", (320, 80)),
                 _btn("Button_pattern", "pattern", (460, 80)),
             ]}
    children = [
        # the screen-wide listener and the strokes; the form sizes both to the window
        {"type": "Layout", "name": "Panel_touch", "size": [640, 960], "zOrder": 0},
        # the patient's centre STAND above the room's floor line, on every screen shape
        {"type": "Layout", "name": "Panel_person", "position": [320, ROOM_FLOOR + STAND], "size": [0, STAND], "zOrder": 1,
         "children": [
            # above the patient, who is added to the panel later
            {"type": "ImageView", "name": "Image_adorn", "image": "prop_adorn_01.png", "visible": False,
             "touchEnabled": True, "zOrder": 10},
        ]},
        {"type": "ImageView", "name": "Image_prop_bg", "image": "draw_prop_bg.png", "position": [320, 85], "zOrder": 2},
        {"type": "Layout", "name": "Panel_draw_sth", "size": [640, 960], "zOrder": 3},
        _btn("Button_adorn", "adorn", (140, 92), zOrder=4),
        _btn("Button_camera", "camera", (320, 100), zOrder=4),
        _btn("Button_draw", "draw", (500, 92), zOrder=4),
        _btn("Button_keshi", "keshi", (566, 886), zOrder=4),
        _btn("Button_return", "return", (74, 886), visible=False, zOrder=6),
        tools,
    ]
    root = {"type": "Layout", "name": "Panel_draw", "size": [640, 960], "touchEnabled": True, "children": children}
    return {"designSize": [640, 960], "root": root}


def camera_layout():
    frame = {"type": "ImageView", "name": "Image_camerabg", "image": "photo_frame.png", "position": [320, 480],
             "touchEnabled": True, "zOrder": 1, "children": [
                 {"type": "Layout", "name": "Panel_photo", "size": [420, 630], "position": [50, 140]},
                 _btn("Button_photos", "photos", (170, 66)),
                 _btn("Button_email", "email", (350, 66)),
                 {"type": "Button", "name": "Button_close", "normal": "btn_close.png", "pressed": "btn_close_down.png",
                  "position": [490, 790], "zOrder": 2},
             ]}
    # Larger than any screen, so the popup covers tall phones and tablets and takes every touch.
    dim = {"type": "Layout", "name": "Panel_geceng", "size": [1600, 2200], "position": [-480, -620],
           "backgroundColor": [61, 42, 68], "backgroundOpacity": 140, "touchEnabled": True}
    root = {"type": "Layout", "name": "Panel_camera", "size": [640, 960], "children": [dim, frame]}
    return {"designSize": [640, 960], "root": root}


def write_all(root, wr):
    art(wr)
    write_json(root, "UI/UI_draw.json", draw_layout())
    write_json(root, "UI/UI_Camera.json", camera_layout())
