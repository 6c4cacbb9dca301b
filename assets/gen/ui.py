"""Backgrounds, buttons, hints, the logo and the shared layouts (home, message box, menu)."""
import anim
from svg import OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star, face_dots
from anim import write_json, text, title_word, logo_heart, start_button, ROUND_FONT

# The treatment room's floor line, in design units from the bottom of its 640 x 960 picture. The
# picture stretches with the screen's height up to a 9:16 phone's (taller phones add the upper wall
# of treatment.py above it); the screens that stand the patient on this floor
# give "Panel_person" a height: how far the patient's centre stands above it (Form::standOnFloor).
ROOM_FLOOR = 264


def _cloud(x, y, s):
    return group(ellipse(0, 0, 60, 26, PAL["white"], 0) + circle(-26, -14, 26, PAL["white"], 0)
                 + circle(16, -22, 32, PAL["white"], 0), "translate(%g %g) scale(%g)" % (x, y, s), 0.95)


def _grad(gid, top, bottom):
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (gid, top, bottom))


def backgrounds(wr):
    # loading screen: warm cream with soft hearts and crosses
    out = rect(0, 0, 640, 960, PAL["cream"], sw=0)
    for i in range(7):
        for j in range(10):
            x, y = 50 + i * 92 + (46 if j % 2 else 0), 40 + j * 98
            out += heart(x, y, 12, "#ffe1dc", 0) if (i + j) % 2 else (
                rect(x - 4, y - 12, 8, 24, "#e3f3ec", r=3, sw=0) + rect(x - 12, y - 4, 24, 8, "#e3f3ec", r=3, sw=0))
    wr.art("background", "bg_640x960.jpg", 640, 960, out)
    # home: sky and hills only, which stretch well; the sun, the clouds and the hospital are pictures
    # of their own in the home armatures, so they stay round and upright on every screen
    out = _grad("sky", "#aee0f7", "#fff6e6") + rect(0, 0, 640, 960, "url(#sky)", sw=0)
    out += path("M0 700 Q160 600 330 680 Q480 620 640 690 L640 960 L0 960 Z", "#bfe8c8", 0)
    out += path("M0 790 Q200 720 400 790 Q540 750 640 780 L640 960 L0 960 Z", "#a6dcb3", 0)
    out += path("M0 880 Q180 846 360 880 Q520 860 640 872 L640 960 L0 960 Z", "#98d3a6", 0)
    for x, y, c in ((70, 760, PAL["pink"]), (130, 800, PAL["yellow"]), (590, 820, PAL["lilac"]), (280, 840, PAL["coral"]),
                    (420, 812, PAL["pink"]), (200, 740, PAL["lilac"])):
        out += line(x, y + 6, x, y + 30, 3, stroke="#7bbf8a") + circle(x, y, 8, c, 3)
    wr.art("background1", "ZhuJieMian_640X960_DiMian.jpg", 640, 960, out)
    # treatment room: mint wall, a window, a soft floor. The patient stands in the middle and the
    # corner menu opens down the left edge, so the wall's details keep to the right-hand strip.
    out = rect(0, 0, 640, 960, "#dff3ea", sw=0)
    for x in range(0, 640, 64):
        out += rect(x + 28, 0, 8, 700, "#d2eee2", sw=0)
    out += rect(220, 100, 200, 170, PAL["sky"], r=24, sw=5) + line(320, 100, 320, 270, 5) + line(220, 185, 420, 185, 5)
    out += _cloud(290, 160, 0.45) + rect(206, 262, 228, 16, "#f2e6da", r=8, sw=4)
    floor = 960 - ROOM_FLOOR
    out += rect(0, floor + 4, 640, 960 - floor - 4, "#f6e3cf", sw=0) + rect(0, floor, 640, 10, "#e8cdb3", sw=0)
    for x in range(20, 640, 120):
        out += rect(x, 760, 60, 8, "#efd8c1", r=4, sw=0)
    out += rect(468, 120, 130, 100, PAL["white"], r=20, sw=4) + heart(533, 168, 22, PAL["coral"], 4)
    # a wooden height ruler (the strip right of it stays plain wall: the drawing screen's tests
    # look at the wall there)
    out += rect(520, 440, 38, 250, "#f7dfb9", r=12, sw=4) + rect(524, 446, 10, 238, "#fcebd0", r=5, sw=0)
    for i in range(8):
        y = 466 + i * 28
        out += line(542 if i % 2 else 534, y, 558, y, 3)
    out += star(539, 432, 15, PAL["yellow"], 4)
    # a plant by the wall
    pot = path("M456 640 L496 640 L490 694 L462 694 Z", PAL["coral"], 4) + rect(452, 630, 48, 14, "#ffb3ae", r=6, sw=4)
    leaves = (group(ellipse(0, -34, 13, 34, PAL["green"], 4), "translate(476 632) rotate(-30)")
              + group(ellipse(0, -34, 13, 34, "#7cc99a", 4), "translate(476 632) rotate(28)")
              + group(ellipse(0, -40, 13, 40, PAL["green"], 4), "translate(476 632)"))
    out += leaves + pot
    wr.art("background1", "Ani_zhiliao_bg640x960.jpg", 640, 960, out)
    # role selection: a lilac stage with a soft spotlight
    out = rect(0, 0, 640, 960, "#ece3fa", sw=0) + path("M220 0 L420 0 L560 760 L80 760 Z", "#f8f3ff", 0, opacity=0.9)
    out += ellipse(320, 760, 260, 60, "#dcd0f3", 0) + rect(0, 800, 640, 160, "#d6c8f0", sw=0)
    for i in range(9):
        out += star(40 + i * 72, 60 + (i % 3) * 40, 10, "#fff3c4", 0)
    wr.art("background1", "renwuxuanze_bg.png", 640, 960, out)
    # completion: sunburst
    out = rect(0, 0, 640, 960, "#fff3c4", sw=0)
    for i in range(16):
        out += group(path("M320 480 L300 -400 L340 -400 Z", "#ffe59a", 0), "rotate(%d 320 480)" % (i * 22.5))
    out += circle(320, 480, 160, "#fff8dc", 0, opacity=0.8)
    wr.art("background1", "complete_bg.png", 640, 960, out)
    wr.art("background1", "black_bg.png", 640, 960, rect(0, 0, 640, 960, "#3d2a44", sw=0, opacity=0.6))


def round_button(col, icon, size=110):
    c = size / 2
    return (circle(c, c + 3, c - 6, "#00000000", 0) + circle(c, c, c - 6, col)
            + ellipse(c - 12, c - 22, 24, 12, PAL["white"], 0, opacity=0.35) + icon)


def icons():
    return {
        "share": path("M38 60 L72 40 M38 60 L72 80", sw=6, stroke=PAL["white"]) + circle(36, 60, 10, PAL["white"], 4)
        + circle(74, 38, 10, PAL["white"], 4) + circle(74, 82, 10, PAL["white"], 4),
        "music_on": path("M46 76 L46 38 L78 32 L78 70", sw=6, stroke=PAL["white"]) + circle(40, 76, 9, PAL["white"], 4)
        + circle(72, 70, 9, PAL["white"], 4),
        "music_off": path("M46 76 L46 38 L78 32 L78 70", sw=6, stroke=PAL["white"]) + circle(40, 76, 9, PAL["white"], 4)
        + circle(72, 70, 9, PAL["white"], 4) + line(30, 30, 82, 84, 7, stroke="#f2777a"),
        "more": circle(36, 56, 7, PAL["white"], 3) + circle(56, 56, 7, PAL["white"], 3) + circle(76, 56, 7, PAL["white"], 3),
        # a padlock: the grown-ups' corner
        "parents": path("M40 54 L40 42 Q40 24 55 24 Q70 24 70 42 L70 54", sw=13) + path("M40 54 L40 42 Q40 24 55 24 Q70 24 70 42 L70 54", sw=6, stroke=PAL["white"])
        + rect(30, 50, 50, 38, PAL["white"], r=10, sw=4) + circle(55, 66, 6, OUT, 0) + rect(52, 68, 6, 12, OUT, r=3, sw=0),
        "rate": star(55, 56, 26, PAL["yellow"], 4),
        "dev": circle(55, 55, 12, PAL["white"], 4),
        "open": rect(32, 36, 46, 8, PAL["white"], r=4, sw=0) + rect(32, 52, 46, 8, PAL["white"], r=4, sw=0)
        + rect(32, 68, 46, 8, PAL["white"], r=4, sw=0),
        "close": path("M38 40 L72 74 M72 40 L38 74", sw=9, stroke=PAL["white"]),
        "home": path("M30 58 L55 34 L80 58", sw=7, stroke=PAL["white"]) + rect(38, 56, 34, 26, PAL["white"], r=4, sw=0),
        "camera": rect(28, 40, 54, 38, PAL["white"], r=10, sw=4) + circle(55, 59, 11, PAL["sky"], 4)
        + rect(42, 32, 20, 10, PAL["white"], r=3, sw=3),
        "next": poly([(40, 34), (40, 76), (76, 55)], PAL["white"], 5),
        "yes": path("M32 58 L50 76 L80 40", sw=11, stroke=PAL["white"]),
        "no": path("M38 40 L72 74 M72 40 L38 74", sw=10, stroke=PAL["white"]),
    }


BUTTON_COLS = dict(share=PAL["blue"], music_on=PAL["green"], music_off=PAL["grey"], more=PAL["lilac"],
                   parents="#8d9cc4", rate=PAL["orange"], dev=PAL["grey"], open=PAL["coral"], close=PAL["coral"],
                   home=PAL["blue"], camera=PAL["teal"], next=PAL["green"], yes=PAL["green"], no="#f4a09c")


# The home screen's corner buttons are for grown-ups: each says what it does under its picture.
LABELS = {"share": "share", "rate": "rate us", "parents": "parents"}


def labelled(name, icon):
    if name not in LABELS:
        return icon
    return (group(icon, "translate(55 44) scale(0.74) translate(-55 -55)")
            + text(55, 92, LABELS[name], 17, PAL["white"], 5, font=ROUND_FONT))


def buttons(wr):
    ic = icons()
    for name, col in BUTTON_COLS.items():
        face = round_button(col, labelled(name, ic[name]))
        wr.art("ui", "btn_%s.png" % name, 110, 110, face)
        wr.art("ui", "btn_%s_down.png" % name, 110, 110, group(face, "translate(55 55) scale(0.92) translate(-55 -55)", 0.9))
    wr.art("ui", "btn_start.png", 260, 120, start_button())
    wr.art("ui", "btn_start_down.png", 260, 120, group(start_button(), "translate(130 60) scale(0.94) translate(-130 -60)"))
    wr.art("ui", "msg_bg.png", 520, 380, rect(8, 8, 504, 364, PAL["cream"], r=48, sw=6)
           + rect(24, 24, 472, 60, PAL["butter"], r=30, sw=0, opacity=0.7) + heart(260, 54, 16, PAL["coral"], 4))
    wr.art("ui", "Ani_jiantou.png", 70, 90, poly([(35, 6), (66, 44), (48, 44), (48, 84), (22, 84), (22, 44), (4, 44)], PAL["yellow"], 5)
           + shine(30, 30, 4, 10, 0, 0.5))
    hand = (rect(38, 6, 22, 56, "#ffe0c2", r=11, sw=5) + path("M22 54 Q20 40 32 42 L38 46 L60 46 Q80 44 82 60 L84 92 Q82 112 60 114 "
                                                              "L40 114 Q22 112 20 92 Z", "#ffe0c2", 5)
            + path("M60 60 L60 76 M70 62 L70 78", sw=4) + rect(38, 6, 22, 10, "#fff3e6", r=5, sw=0))
    wr.art("ui", "Ani_prop_hand.png", 100, 120, hand)
    wr.art("ui", "logo.png", 300, 140, group(title_word(), "translate(10 20) scale(0.5)") + group(logo_heart(), "translate(236 34) scale(0.6)"))


def _btn(name, frame, pos, **kw):
    w = {"type": "Button", "name": name, "normal": "btn_%s.png" % frame, "pressed": "btn_%s_down.png" % frame,
         "position": list(pos)}
    w.update(kw)
    return w


def layouts(root):
    home = {"type": "Layout", "name": "Panel_home", "size": [640, 960], "children": [
        _btn("Button_start", "start", (320, 300), zOrder=3),
        # the corner buttons keep 40 units from the screen's edges
        _btn("Button_share", "share", (96, 96)),
        _btn("Button_rate", "rate", (214, 96)),
        _btn("Button_music_on", "music_on", (426, 96)),
        _btn("Button_music_off", "music_off", (426, 96), visible=False),
        _btn("Button_forparents", "parents", (544, 96)),
        _btn("Button_more", "more", (544, 216), visible=False),
        _btn("Button_dev", "dev", (320, 40), visible=False, opacity=0),
    ]}
    write_json(root, "UI/UI_Home.json", {"designSize": [640, 960], "root": home})

    panel = {"type": "ImageView", "name": "Image_messagebg", "image": "msg_bg.png", "position": [320, 480],
             "touchEnabled": True, "children": [
                 {"type": "Text", "name": "Label_text", "text": "", "fontSize": 34, "align": "center",
                  "size": [480, 190], "color": [107, 74, 110], "position": [260, 210]},
                 _btn("Button_yes", "yes", (150, 74)),
                 _btn("Button_no", "no", (370, 74)),
             ]}
    # The dimming panel is larger than any screen so that it covers tablets and tall phones too and
    # takes every touch meant for the screen below.
    dim = {"type": "Layout", "name": "Panel_geceng", "size": [1600, 2200], "position": [-480, -620],
           "backgroundColor": [61, 42, 68], "backgroundOpacity": 110, "touchEnabled": True}
    box = {"type": "Layout", "name": "Panel_messagebox", "size": [640, 960], "children": [dim, dict(panel, zOrder=1)]}
    write_json(root, "UI/UI_MessageBox.json", {"designSize": [640, 960], "root": box})

    # the open button's left edge keeps 40 units from the screen's edge; the menu flies the other
    # buttons out right of it and down its column; its top edge keeps 40 units from the top too
    x, y = 96, 865
    menu = {"type": "Layout", "name": "Panel_menu", "size": [640, 960], "children": [
        _btn("Button_home", "home", (x, y), opacity=0, zOrder=1),
        _btn("Button_sound_on", "music_on", (x, y), opacity=0, zOrder=1),
        _btn("Button_sound_off", "music_off", (x, y), opacity=0, visible=False, zOrder=1),
        _btn("Button_camera", "camera", (x, y), opacity=0, zOrder=1),
        _btn("Button_more", "more", (x, y), visible=False),
        _btn("Button_next", "next", (x, y - 110), visible=False, zOrder=1),
        _btn("Button_close", "close", (x, y), visible=False, zOrder=3),
        _btn("Button_open", "open", (x, y), zOrder=3),
    ]}
    write_json(root, "UI/UI_Menu.json", {"designSize": [640, 960], "root": menu})


def write_all(root, wr):
    backgrounds(wr)
    buttons(wr)
    layouts(root)
