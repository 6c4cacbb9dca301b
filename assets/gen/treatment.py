"""The treatment screen: its trays, medical-record buttons and ticks, progress panel, machine
switch, small tray, X-ray view and the three department layouts (X-ray room, internal medicine,
MRI).

Every department shares one frame of reference: the patient stands at PERSON (its canvas centre,
STAND above the room's floor line, which it keeps on every screen shape),
the tool tray sits on the floor below it and draws above it, the medical-record button is in the
top-right corner, the progress panel where the corner menu is (the menu hides while a tool is in
hand), the next button at the right and the machine switch at the bottom, where the tray was.
"""
from svg import PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star
from anim import write_json
from data import TOOLS, X_RAY_TRAY, NEIKE_TRAY, HECI_TRAY, TOOL_SIZE, MACHINE_SIZE
from ui import ROOM_FLOOR

SHEET = "treatment"
# The patient's canvas centre stands this far above the room's floor line, its shoes a little in
# front of the line.
STAND = 365
PERSON = (320, ROOM_FLOOR + STAND)
NOTE_POS = (566, 880)
TICK = 40

# The tray: one row of up to four tools, or two rows of three.
ROW_STEP = 150
GRID_STEP = (196, 118)


def _tray_picture(w, h):
    return (rect(8, 14, w - 16, h - 22, "#e9c9a6", r=34, sw=5) + rect(8, 6, w - 16, h - 22, "#fff3e3", r=34, sw=5)
            + rect(30, 18, w - 60, 10, "#ffffff", r=5, sw=0, opacity=0.6))


def _note_picture():
    # A clipboard with a red cross, its ticks appear on the lines below.
    w, h = 124, 150
    out = rect(10, 16, w - 20, h - 24, "#f7c98f", r=18, sw=5) + rect(20, 30, w - 40, h - 46, PAL["white"], r=10, sw=4)
    out += rect(42, 8, 40, 20, PAL["metal"], r=8, sw=4)
    out += rect(56, 38, 12, 30, PAL["red"], r=3, sw=0) + rect(47, 47, 30, 12, PAL["red"], r=3, sw=0)
    for i in range(3):
        y = 86 + i * 18
        out += line(36, y, 88, y, 3, stroke="#d9cbb8")
    return w, h, out + shine(30, 40, 4, 12, 0, 0.5)


def _tick_picture():
    c = TICK / 2
    return circle(c, c, c - 3, PAL["green"], 3) + path("M%g %g L%g %g L%g %g" % (c - 9, c, c - 2, c + 7, c + 10, c - 7),
                                                       sw=5, stroke=PAL["white"])


def _arrow_button(col, left=False):
    s = 120
    tri = [(48, 36), (48, 84), (86, 60)] if not left else [(72, 36), (72, 84), (34, 60)]
    return (circle(60, 62, 52, "#00000000", 0) + circle(60, 60, 52, col) + ellipse(48, 36, 22, 11, PAL["white"], 0, opacity=0.35)
            + poly(tri, PAL["white"], 5)), s


def _progress_pictures(wr):
    wr.art(SHEET, "game_jindu_bg.png", 330, 96, rect(4, 4, 322, 88, PAL["cream"], r=44, sw=5)
           + circle(48, 48, 38, PAL["white"], 4) + shine(40, 28, 10, 5, 0, 0.5))
    wr.art(SHEET, "game_jindu_track.png", 190, 30, rect(3, 3, 184, 24, "#efe2d2", r=12, sw=4))
    wr.art(SHEET, "game_jindu_fill.png", 176, 18, rect(0, 0, 176, 18, PAL["green"], r=9, sw=0)
           + rect(8, 3, 160, 5, PAL["white"], r=2.5, sw=0, opacity=0.5))


def _switch_pictures(wr):
    # A slot with arrows showing the way, a star where the knob goes.
    w, h = 360, 124
    out = rect(6, 10, w - 12, h - 20, PAL["cream"], r=52, sw=5) + rect(40, 48, w - 80, 28, "#efe2d2", r=14, sw=4)
    for x in (120, 170, 220):
        out += poly([(x, 50), (x + 22, 62), (x, 74)], "#cdb9a4", 0)
    out += star(300, 62, 30, PAL["yellow"], 4)
    wr.art(SHEET, "game_switch_bg.png", w, h, out)
    wr.art(SHEET, "game_switch_knob.png", 100, 100, circle(50, 50, 42, PAL["coral"]) + circle(50, 50, 20, "#ffc2bf", 4)
           + shine(36, 32, 10, 6, -30, 0.5))
    wr.art(SHEET, "game_switch_end.png", 100, 100, circle(50, 50, 42, "none", 4, stroke_dasharray="8 8"))


def _xray_pictures(wr):
    # The light box the bone picture is shown on, and the little kidney dish splinters go to.
    out = rect(4, 4, 472, 472, "#35506e", r=40, sw=6) + rect(24, 24, 432, 432, "#4b7aa3", r=26, sw=0, opacity=0.8)
    for i in range(1, 4):
        out += line(24, 24 + i * 108, 456, 24 + i * 108, 2, stroke="#6d9bc3", opacity=0.5)
    wr.art(SHEET, "game_xray_view.png", 480, 480, out)
    dish = path("M14 40 Q14 14 46 16 Q86 22 124 16 Q156 14 156 40 Q156 96 86 100 Q14 96 14 40 Z", PAL["metal"], 5)
    dish += path("M30 42 Q30 30 48 30 Q86 36 122 30 Q140 30 140 42 Q138 82 86 86 Q32 82 30 42 Z", "#e8eef5", 3)
    wr.art(SHEET, "game_xiaotuopan.png", 170, 110, dish + shine(50, 26, 12, 4, 0, 0.6))


def _upper_wall():
    """The treatment room's wall above its picture on a tall phone: the same stripes, a garland of
    flags across the top and a little rainbow picture on the right, where the wall's details keep
    (the corner menu opens down the left edge). Drawn for the extra height of phones up to 9:24; the
    room's picture covers whatever of it a screen does not need."""
    w, h = 640, 460
    out = rect(0, 0, w, h, "#dff3ea", sw=0)
    for x in range(0, w, 64):
        out += rect(x + 28, 0, 8, h, "#d2eee2", sw=0)
    cols = [PAL["coral"], PAL["butter"], PAL["sky"], PAL["mint"], PAL["lilac"], PAL["peach"]]
    # one swag between the corner menu and the record button
    x0, x1, top, sag = 130, 500, 40, 46
    out += path("M%g %g Q%g %g %g %g" % (x0, top, (x0 + x1) / 2, top + 2 * sag, x1, top), sw=4)
    for i in range(1, 8):
        t = i / 8
        x = x0 + (x1 - x0) * t
        y = top + 2 * sag * t * (1 - t)
        out += poly([(x - 16, y), (x + 16, y), (x, y + 36)], cols[i % len(cols)], 4)
    # a framed rainbow
    fx, fy = 470, 176
    out += rect(fx, fy, 124, 92, PAL["white"], r=16, sw=4)
    for k, c in enumerate((PAL["coral"], PAL["butter"], PAL["mint"], PAL["sky"])):
        r = 42 - k * 9
        out += path("M%g %g A%g %g 0 0 1 %g %g" % (fx + 62 - r, fy + 74, r, r, fx + 62 + r, fy + 74), sw=8, stroke=c)
    out += _cloud_puff(fx + 24, fy + 72) + _cloud_puff(fx + 100, fy + 72)
    return w, h, out


def _cloud_puff(x, y):
    return circle(x - 8, y, 9, PAL["white"], 3) + circle(x + 6, y - 3, 11, PAL["white"], 3)


def write_art(wr):
    w, h, wall = _upper_wall()
    wr.art(SHEET, "Ani_zhiliao_wall_top.png", w, h, wall)
    trays = {"game_tray_row.png": (620, 156), "game_tray_grid.png": (620, 250)}
    for name, (w, h) in trays.items():
        wr.art(SHEET, name, w, h, _tray_picture(w, h))
    w, h, note = _note_picture()
    wr.art(SHEET, "game_note.png", w, h, note)
    wr.art(SHEET, "game_note_tick.png", TICK, TICK, _tick_picture())
    for name, col, left in (("game_next", PAL["green"], False), ("game_prev", PAL["blue"], True)):
        body, s = _arrow_button(col, left)
        wr.art(SHEET, name + ".png", s, s, body)
        wr.art(SHEET, name + "_down.png", s, s, group(body, "translate(60 60) scale(0.92) translate(-60 -60)", 0.9))
    _progress_pictures(wr)
    _switch_pictures(wr)
    _xray_pictures(wr)


# --- layouts ---------------------------------------------------------------------------------

def _img(name, image, pos, **kw):
    w = {"type": "ImageView", "name": name, "position": list(pos)}
    if image:
        w["image"] = image
    w.update(kw)
    return w


def _tool_image(tid):
    return "prop_%s.png" % TOOLS[tid]["key"]


def tray_slots(n):
    """Centres of n tool slots on the tray, and the tray's size and picture."""
    if n <= 4:
        x0 = 320 - ROW_STEP * (n - 1) / 2
        return [(x0 + i * ROW_STEP, 84) for i in range(n)], (620, 156), "game_tray_row.png"
    cols = 3
    x0 = 320 - GRID_STEP[0]
    return ([(x0 + (i % cols) * GRID_STEP[0], 190 - (i // cols) * GRID_STEP[1]) for i in range(n)],
            (620, 250), "game_tray_grid.png")


def tray(name, tools, y=0, **kw):
    slots, (w, h), picture = tray_slots(len(tools))
    children = [_img("Image_traybg", picture, (320, h / 2), zOrder=-1)]
    children += [_img("Image_%d" % (i + 1), _tool_image(t), p, touchEnabled=True) for i, (t, p) in enumerate(zip(tools, slots))]
    panel = {"type": "Layout", "name": name, "size": [640, h], "position": [0, y], "zOrder": 4, "children": children}
    panel.update(kw)
    return panel


def note(name, count, pos=NOTE_POS, **kw):
    # Ticks in two columns on the clipboard's lines, hidden until their tool is used.
    ticks = [_img("Image_%d" % (i + 1), "game_note_tick.png", (44 + (i % 2) * 38, 90 - (i // 2) * 22), visible=False,
                  zOrder=1) for i in range(count)]
    w = _img(name, "game_note.png", pos, touchEnabled=True, zOrder=4, children=ticks)
    w.update(kw)
    return w


def progress_panel():
    track = _img("Image_smallbg2", "game_jindu_track.png", (216, 30), children=[
        {"type": "LoadingBar", "name": "ProgressBar_jindu", "image": "game_jindu_fill.png", "percent": 0,
         "position": [95, 15]}])
    return {"type": "Layout", "name": "Panel_jindutiao", "size": [330, 96], "position": [14, 852], "zOrder": 6,
            "visible": False, "children": [
                _img("Image_jindubg", "game_jindu_bg.png", (165, 48), zOrder=-1),
                _img("Image_tip", "", (48, 48), scale=0.56),
                {"type": "Text", "name": "Label_word", "text": "0/0", "fontSize": 34, "align": "center",
                 "color": [107, 74, 110], "position": [216, 66]},
                track]}


def machine_switch():
    return _img("Image_switch", "game_switch_bg.png", (320, 200), visible=False, zOrder=7, children=[
        _img("Image_pos", "game_switch_end.png", (300, 62), visible=False),
        _img("Image_button", "game_switch_knob.png", (64, 62), touchEnabled=True, zOrder=2)])


def _button(name, frame, pos, **kw):
    w = {"type": "Button", "name": name, "normal": frame + ".png", "pressed": frame + "_down.png",
         "position": list(pos), "visible": False, "zOrder": 7}
    w.update(kw)
    return w


def device(name, tid, anchor, pos=(320, 480)):
    """A machine brought in on its page; the screen places it, the layout only names and draws it."""
    return _img(name, _tool_image(tid), pos, anchor=list(anchor), visible=False, touchEnabled=True)


def devices(*machines):
    # The machines share a panel above the patient, so that their working animations (drawn beside
    # their pictures) stay in front of it too.
    return {"type": "Layout", "name": "Panel_devices", "zOrder": 5, "children": list(machines)}


def common(tray_panel, note_button, extra):
    # Panel_touch is larger than any screen so that every touch reaches the eye following.
    children = [
        {"type": "Layout", "name": "Panel_touch", "size": [1600, 2200], "position": [-480, -620], "zOrder": 0},
        {"type": "Layout", "name": "Panel_person", "position": list(PERSON), "size": [0, STAND], "zOrder": 1},
        _img("Image_tips", "", (320, 480), visible=False, zOrder=8),
        tray_panel, note_button, progress_panel(), machine_switch(),
        _button("Button_right", "game_next", (566, 600)),
        _button("Button_left", "game_prev", (74, 600)),
    ]
    return {"designSize": [640, 960], "root": {"type": "Layout", "name": "Panel_game", "size": [640, 960],
                                                "children": children + extra}}


def layouts(root):
    xray_extra = [
        devices(device("Image_xianweijing", 24, (0.5, 0)), device("Image_gugepinjie", 22, (0, 0.5)),
                device("Image_xguangyi", 25, (1, 0.5))),
        _img("Image_bg", "game_xray_view.png", (320, 560), visible=False, zOrder=3, children=[
            {"type": "Layout", "name": "Panel_gutou", "size": [480, 480]}]),
        # Over the fracture view, under both trays: the tweezers stay in sight while they lay a
        # splinter on it.
        _img("Image_xiaotuopan", "game_xiaotuopan.png", (-85, 480), zOrder=3),
        tray("Panel_prop1", [1, 15, 16], visible=False, zOrder=6),
        note("Image_note1", 3, visible=False, zOrder=6),
    ]
    write_json(root, "UI/UI_Game.json", common(tray("Panel_prop", X_RAY_TRAY[:6]), note("Image_note", 6), xray_extra))
    neike_extra = [devices(device("Image_xwj_lung", 24, (0.5, 0)), device("Image_Xueguanxiufu", 23, (0, 0.5)),
                           device("Image_xwj_heart", 37, (0.5, 0)))]
    write_json(root, "UI/UI_Game_Neike.json", common(tray("Panel_prop", NEIKE_TRAY[:4]), note("Image_note", 4), neike_extra))
    heci_extra = [devices(device("Image_brain", 26, (0.5, 0.5)), device("Image_nervus", 22, (0, 0.5)),
                          device("Image_brain_jigsaw", 23, (0, 0.5)), device("Image_light", 29, (0.5, 0.85)))]
    write_json(root, "UI/UI_Game_Heci.json", common(tray("Panel_prop", HECI_TRAY[:3]), note("Image_note", 4), heci_extra))


def write_all(root, wr):
    write_art(wr)
    layouts(root)
