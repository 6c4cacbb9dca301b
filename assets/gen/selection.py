"""The two selection screens: the patient carousel and the hospital's three floors, with their
buttons, locks, stars and masks, and their layouts UI_SelectRole.json and UI_Selectkeshi.json.

The floors are stacked in one tall panel, 960 design units each, floor 1 (the X-ray room) at the
bottom. Each floor's door is the closed picture the door-opening armature starts from, so the
opening takes over the door without a jump.
"""
from anim import write_json, text
from svg import OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, star
from ui import round_button

SHEET = "select"
FLOOR_SHEET = "keshi_floors"

# Where each floor's door sits in the floor's own space (design units, y up).
DOOR = (352, 320)
DOOR_SIZE = (220, 320)
# Floor colours and door pictures, floor 1 (X-ray, green door) first.
FLOORS = [
    dict(wall="#dff3ea", stripe="#d0eddf", door="ani_door_green.png", accent=PAL["green"]),
    dict(wall="#fff1cf", stripe="#fbe6b5", door="ani_door_yellow.png", accent=PAL["yellow"]),
    dict(wall="#ffe3e6", stripe="#fbd3d8", door="ani_door_red.png", accent=PAL["coral"]),
]


def _pressed(body, w, h):
    return group(body, "translate(%g %g) scale(0.92) translate(%g %g)" % (w / 2, h / 2, -w / 2, -h / 2), 0.9)


def _button(wr, name, body, size=110):
    wr.art(SHEET, "%s.png" % name, size, size, body)
    wr.art(SHEET, "%s_down.png" % name, size, size, _pressed(body, size, size))


def lock_picture():
    """The closed lock as the shake and unlock armatures draw it at rest (shackle behind the body)."""
    shackle = (path("M28 56 L28 36 Q28 12 50 12 Q72 12 72 36 L72 56", sw=16)
               + path("M28 56 L28 36 Q28 12 50 12 Q72 12 72 36 L72 56", sw=8, stroke=PAL["metal"]))
    body = rect(14, 50, 72, 62, PAL["yellow"], r=18) + circle(50, 78, 9, OUT, 0) + rect(46, 80, 8, 18, OUT, r=3, sw=0)
    return shackle + body


def buttons(wr):
    chevron_right = path("M46 32 L72 55 L46 78", sw=12, stroke=PAL["white"])
    chevron_left = path("M64 32 L38 55 L64 78", sw=12, stroke=PAL["white"])
    _button(wr, "select_arrow_right", round_button(PAL["orange"], chevron_right))
    _button(wr, "select_arrow_left", round_button(PAL["orange"], chevron_left))
    back = (path("M40 44 L70 44 Q86 44 86 60 Q86 76 70 76 L50 76", sw=9, stroke=PAL["white"])
            + poly([(26, 44), (44, 28), (44, 60)], PAL["white"], 4))
    _button(wr, "select_return", round_button(PAL["coral"], back))
    # The floor arrows are drawn by their looping armatures; the buttons are the soft discs under them.
    disc = circle(55, 58, 44, "#00000000", 0) + circle(55, 55, 44, PAL["white"]) + shine(42, 38, 12, 6, -30, 0.6)
    _button(wr, "keshi_btn_up", disc)
    _button(wr, "keshi_btn_down", disc)


def pieces(wr):
    wr.art(SHEET, "select_shade.png", 300, 70, ellipse(150, 35, 140, 28, OUT, 0, opacity=0.22))
    wr.art(SHEET, "select_star.png", 60, 60, star(30, 31, 26, PAL["yellow"], 4) + shine(22, 20, 5, 3, -30, 0.6))
    wr.art(SHEET, "select_lock.png", 100, 120, lock_picture())
    w, h = DOOR_SIZE[0] + 20, DOOR_SIZE[1] + 20
    wr.art(SHEET, "keshi_mask.png", w, h, rect(4, 4, w - 8, h - 8, "#6b4a6e", r=44, sw=0, opacity=0.45))
    wr.art(SHEET, "keshi_star_empty.png", 120, 120, star(60, 62, 52, "#f4eefa", 5) + star(60, 62, 30, "#e6dcf2", 0))
    wr.art(SHEET, "keshi_star_full.png", 120, 120, star(60, 62, 52, PAL["yellow"], 5) + shine(44, 40, 10, 5, -30, 0.6))
    wr.art(SHEET, "keshi_board.png", 460, 170, rect(8, 8, 444, 154, PAL["white"], r=56) +
           rect(28, 22, 404, 40, PAL["cream"], r=20, sw=0, opacity=0.9))


def _sign(f):
    """The department's sign above its door: floor number and a picture of what happens inside."""
    cx, cy = DOOR[0], 960 - DOOR[1] - DOOR_SIZE[1] / 2 - 62
    out = rect(cx - 100, cy - 38, 200, 76, PAL["white"], r=30)
    out += circle(cx - 62, cy, 26, FLOORS[f]["accent"], 4) + text(cx - 62, cy + 12, str(f + 1), 34, PAL["white"], 6)
    ix, iy = cx + 30, cy
    if f == 0:  # a bone on a dark X-ray plate
        out += rect(ix - 44, iy - 26, 88, 52, "#5a6fa8", r=10, sw=4)
        out += group(rect(-22, -5, 44, 10, PAL["white"], r=5, sw=0) + circle(-24, -6, 7, PAL["white"], 0)
                     + circle(-24, 6, 7, PAL["white"], 0) + circle(24, -6, 7, PAL["white"], 0)
                     + circle(24, 6, 7, PAL["white"], 0), "translate(%g %g) rotate(-20)" % (ix, iy))
    elif f == 1:  # a heart with a stethoscope
        out += path("M%g %g Q%g %g %g %g" % (ix - 36, iy - 24, ix - 40, iy + 22, ix - 4, iy + 22), sw=5, stroke=PAL["navy"])
        out += circle(ix - 4, iy + 22, 7, PAL["metal"], 4)
        out += path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
            ix + 16, iy + 22, ix - 14, iy + 2, ix - 2, iy - 26, ix + 16, iy - 12,
            ix + 34, iy - 26, ix + 46, iy + 2, ix + 16, iy + 22), PAL["coral"], 4)
    else:  # a friendly magnet
        out += path("M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g L%g %g" % (
            ix - 26, iy - 24, ix - 26, iy + 2, ix - 26, iy + 26, ix, iy + 26, ix + 26, iy + 26, ix + 26, iy + 2,
            ix + 26, iy - 24), "none", 20, stroke=PAL["red"])
        out += rect(ix - 36, iy - 30, 20, 14, PAL["white"], r=4, sw=3) + rect(ix + 16, iy - 30, 20, 14, PAL["white"], r=4, sw=3)
    return out


def floor_picture(f):
    fl = FLOORS[f]
    out = rect(0, 0, 640, 960, fl["wall"], sw=0)
    for x in range(0, 640, 80):
        out += rect(x + 36, 30, 10, 770, fl["stripe"], sw=0)
    # the slab between two floors, then the floor the patient stands on (its line at y 160)
    out += rect(0, 0, 640, 30, "#e9dff5", sw=0) + line(0, 30, 640, 30, 4, stroke="#d6c8f0")
    out += rect(0, 800, 640, 160, "#f6e3cf", sw=0) + rect(0, 796, 640, 10, "#e8cdb3", sw=0)
    for x in range(0, 640, 128):
        out += rect(x + 20, 850, 88, 14, "#efd6bd", r=7, sw=0)
    # a window with a little cloud over the patient's corner
    out += rect(50, 110, 170, 150, PAL["sky"], r=26, sw=5) + line(135, 110, 135, 260, 5) + line(50, 185, 220, 185, 5)
    out += ellipse(100, 150, 26, 12, PAL["white"], 0) + circle(90, 142, 12, PAL["white"], 0)
    # the door frame and the sign
    dx, dy = DOOR[0], 960 - DOOR[1]
    w, h = DOOR_SIZE
    out += rect(dx - w / 2 - 18, dy - h / 2 - 16, w + 36, h + 16, PAL["white"], r=48)
    out += rect(dx - w / 2 - 4, dy - h / 2 - 4, w + 8, h + 4, "#f3ecfa", r=42, sw=0)
    out += _sign(f)
    return out


def floors(wr):
    for f in range(3):
        wr.art(FLOOR_SHEET, "keshibg_%d.png" % (f + 1), 640, 960, floor_picture(f))


def _btn(name, frame, pos, **kw):
    w = {"type": "Button", "name": name, "normal": "%s.png" % frame, "pressed": "%s_down.png" % frame,
         "position": list(pos)}
    w.update(kw)
    return w


def _image(name, picture, pos, **kw):
    w = {"type": "ImageView", "name": name, "image": picture, "position": list(pos)}
    w.update(kw)
    return w


# Over everything while a ceremony or the arrival runs: larger than any screen, drawing nothing,
# taking every touch.
OVERLAY = {"type": "Layout", "name": "Panel_geceng", "size": [1600, 2200], "position": [-480, -620],
           "touchEnabled": True, "visible": False, "zOrder": 10}


FEET = 206  # where the carousel's patients stand


def role_layout(root):
    def card(name, picture, x, z):
        stars = [_image("Image_star%d" % (k + 1), "select_star.png", (80 + 70 * k, 566 + (14 if k == 1 else 0)),
                        visible=False) for k in range(3)]
        # Anchored at the feet, so every slot stands on the shade's line whatever the screen's height.
        return _image(name, picture, (x, FEET), anchor=[0.5, 0.0], zOrder=z, touchEnabled=True,
                      children=[_image("Image_lock", "select_lock.png", (150, 250), visible=False, zOrder=2)] + stars)

    role = {"type": "Layout", "name": "Panel_role", "size": [640, 960], "children": [
        card("Image_front", "role_boy_uncheck.png", 110, 0),
        card("Image_next", "role_boy_uncheck.png", 530, 0),
        card("Image_current", "role_boy_check.png", 320, 1),
    ]}
    panel = {"type": "Layout", "name": "Panel_panel", "size": [640, 960], "zOrder": 1, "children": [
        _image("Image_shade", "select_shade.png", (320, FEET + 8)),
        role,
        # on the stage's floor under the side patients, clear of their faces
        _btn("Button_left", "select_arrow_left", (110, FEET - 100), zOrder=2),
        _btn("Button_right", "select_arrow_right", (530, FEET - 100), zOrder=2),
    ]}
    screen = {"type": "Layout", "name": "Panel_selectrole", "size": [640, 960], "children": [
        panel,
        _btn("Button_return", "select_return", (70, 890), zOrder=3),
        _btn("Button_dev", "btn_dev", (570, 890), visible=False, opacity=0, zOrder=3),
        OVERLAY,
    ]}
    write_json(root, "UI/UI_SelectRole.json", {"designSize": [640, 960], "root": screen})


def keshi_layout(root):
    def floor(f):
        door = _image("Image_door", FLOORS[f]["door"], DOOR, touchEnabled=True)
        return _image("Image_keshibg_%d" % (f + 1), "keshibg_%d.png" % (f + 1), (320, 480 + 960 * f), children=[
            door,
            _image("Image_zhezhao", "keshi_mask.png", DOOR, zOrder=1),
            _image("Image_lock", "select_lock.png", (DOOR[0], DOOR[1] + 10), zOrder=2),
            # The lowest floor has nowhere to go down to, the highest nowhere up: those arrows stay hidden.
            _btn("Button_up", "keshi_btn_up", (548, 560), zOrder=3, visible=f < 2),
            _btn("Button_down", "keshi_btn_down", (548, 300), zOrder=3, visible=f > 0),
        ])

    prop = {"type": "Layout", "name": "Panel_prop", "size": [640, 2880], "children": [floor(f) for f in range(3)]}
    board = [_image("Image_board", "keshi_board.png", (0, 470))]
    for i in range(3):
        x = -150 + 150 * i
        board.append(_image("Image_%d" % (i + 1), "keshi_star_empty.png", (x, 470), zOrder=1, visible=False))
        board.append(_image("Image_2%d" % (i + 1), "keshi_star_full.png", (x, 470), zOrder=2, visible=False))
    # The patient stands at the panel's origin, feet on the floor line; the panel draws it at half size.
    person = {"type": "Layout", "name": "Panel_person", "size": [0, 0], "position": [124, 340], "scale": 0.5,
              "zOrder": 2, "children": board}
    screen = {"type": "Layout", "name": "Panel_selectkeshi", "size": [640, 960], "children": [
        prop,
        {"type": "Layout", "name": "Panel_aniPos", "position": list(DOOR), "zOrder": 1},
        person,
        _btn("Button_return", "select_return", (70, 890), zOrder=3),
        OVERLAY,
    ]}
    write_json(root, "UI/UI_Selectkeshi.json", {"designSize": [640, 960], "root": screen})


def write_all(root, wr):
    buttons(wr)
    pieces(wr)
    floors(wr)
    role_layout(root)
    keshi_layout(root)
