"""The inside views a microscope or scanner opens: the cells (X-ray room), the lung and the heart
(internal medicine) and the brain (MRI).

Each view is a round close-up under a lens in the middle of the screen, with the view's own tool
tray below it and the treatment screen's record button, progress panel and next button, so a child
finds everything where it was. Ailment positions in the configuration are measured from the
close-up's centre. Every close-up is opaque to within 8 units of its rim (the dim over the
treatment screen leaves that disc out, and it is drawn there without blending), and the lens shows
only within 75 units of its rim (its see-through middle is not drawn).
"""
import math

from svg import OUT, PAL, circle, ellipse, rect, path, group, shine, heart
from anim import write_json
import treatment

SHEET = "inside"
VIEW_CENTRE = (320, 560)
VIEW_D = 460          # the close-up's diameter
LENS_D = 530          # the lens ring around it

# view -> (layout, background widget, tool pictures in tray order as (widget name, tool id))
VIEWS = {
    "cell": ("UI_XrayXibao.json", "Image_xibaodise",
             [("Image_chouquqi", 12), ("Image_xijunpenqiang", 9), ("Image_jiguangqiang", 10), ("Image_yaogao", 31)]),
    "lung": ("UI_Lung.json", "Image_dise",
             [("Image_chouquqi", 13), ("Image_xijunpenqiang", 33), ("Image_nianmopian", 20), ("Image_jiguangqiang", 34),
              ("Image_yaogao", 35)]),
    "heart": ("UI_Heart.json", "Image_dise", [("Image_zhusheqi", 8), ("Image_yaogao", 32)]),
    "brain": ("UI_Brain.json", "Image_dise",
              [("Image_chouquqi", 14), ("Image_xijunpenqiang", 36), ("Image_jiguangqiang", 11), ("Image_jishuichouquqi", 21)]),
}


def _disc(fill, rim):
    r = VIEW_D / 2
    return circle(r, r, r - 4, fill, 0) + circle(r, r, r - 4, "none", 8, stroke=rim)


def _clipped(uid, body):
    r = VIEW_D / 2
    return ('<defs><clipPath id="%s"><circle cx="%g" cy="%g" r="%g"/></clipPath></defs><g clip-path="url(#%s)">%s</g>'
            % (uid, r, r, r - 6, uid, body))


def cell_view():
    """An X-ray screen of round cells: teal glow, soft cells with their nuclei, scan lines."""
    r = VIEW_D / 2
    body = circle(r, r, r, "#2f5f73", 0) + circle(r, r, r * 0.8, "#3d7a8c", 0, opacity=0.6)
    for i in range(22):
        a, d = i * 2.39996, r * 0.92 * math.sqrt((i + 0.5) / 22)
        x, y = r + d * math.cos(a), r + d * math.sin(a)
        s = 26 + (i % 4) * 5
        body += circle(x, y, s, "#9fe0d8", 3, stroke="#cdf3ee", opacity=0.55) + circle(x + 4, y - 3, s * 0.32, "#e5fbf7", 0, opacity=0.7)
    for k in range(-5, 6):
        body += rect(0, r + k * 40, VIEW_D, 3, "#cdf3ee", sw=0, opacity=0.12)
    return (_clipped("cellclip", body) + circle(r, r, r - 4, "none", 14, stroke="#35506e")
            + circle(r, r, r - 4, "none", 4) + shine(r - 110, r - 150, 40, 14, -30, 0.25))


def lung_view():
    r = VIEW_D / 2
    body = circle(r, r, r, "#ffd0d6", 0)
    for i in range(30):
        a, d = i * 2.39996, r * 0.95 * math.sqrt((i + 0.5) / 30)
        x, y = r + d * math.cos(a), r + d * math.sin(a)
        s = 22 + (i % 3) * 6
        body += circle(x, y, s, "#ffe4e7", 4, stroke="#f4a9b4") + shine(x - s * 0.3, y - s * 0.35, s * 0.25, s * 0.14, -30, 0.6)
    for d in ("M%g 0 Q%g %g %g %g" % (r, r - 20, r * 0.6, r - 90, r * 1.2), "M%g %g Q%g %g %g %g" % (r, r * 0.5, r + 40, r * 0.8, r + 110, r * 1.3)):
        body += path(d, sw=10, stroke="#f4a9b4", opacity=0.8)
    return _clipped("lungclip", body) + circle(r, r, r - 4, "none", 6, stroke="#e58f9c")


def heart_view():
    r = VIEW_D / 2
    body = circle(r, r, r, "#ffe3e3", 0)
    for i in range(12):
        a = i * math.pi / 6
        body += path("M%g %g Q%g %g %g %g" % (r + 150 * math.cos(a), r + 150 * math.sin(a), r + 230 * math.cos(a + 0.3),
                                              r + 230 * math.sin(a + 0.3), r + 300 * math.cos(a), r + 300 * math.sin(a)),
                     sw=8, stroke="#f8b4b4", opacity=0.8)
    body += heart(r, r + 4, 120, "#ff8f8f", 7) + path("M%g %g Q%g %g %g %g" % (r - 40, r - 70, r - 70, r - 130, r - 30, r - 170), sw=18, stroke="#f27a7a")
    body += path("M%g %g Q%g %g %g %g" % (r + 30, r - 70, r + 50, r - 140, r + 110, r - 150), sw=18, stroke="#7aa8f2")
    body += shine(r - 60, r - 40, 30, 16, -30, 0.5)
    return _clipped("heartclip", body) + circle(r, r, r - 4, "none", 6, stroke="#f09b9b")


def brain_view():
    r = VIEW_D / 2
    body = circle(r, r, r, "#efe4fb", 0)
    for i in range(9):
        y = 30 + i * 50
        d = "M0 %g" % y + "".join(" Q%g %g %g %g" % (x + 25, y + (18 if (x // 50) % 2 else -18), x + 50, y) for x in range(0, VIEW_D, 50))
        body += path(d, sw=10, stroke="#f3b9d0", opacity=0.85)
    body += path("M%g 10 L%g %g" % (r, r, VIEW_D - 10), sw=8, stroke="#e79fbd", opacity=0.7)
    return _clipped("brainclip", body) + circle(r, r, r - 4, "none", 6, stroke="#cdb3ec")


def lens():
    c = LENS_D / 2
    rim = (LENS_D - VIEW_D) / 2 + 10
    return (circle(c, c, c - rim / 2 - 4, "none", rim + 10, stroke=OUT) + circle(c, c, c - rim / 2 - 4, "none", rim, stroke="#dfe6f0")
            + circle(c, c, c - rim / 2 - 4, "none", rim * 0.35, stroke=PAL["white"], opacity=0.7)
            + path("M%g %g A%g %g 0 0 1 %g %g" % (c - 170, c - 110, c - 40, c - 40, c - 110, c - 170), sw=10, stroke=PAL["white"], opacity=0.8)
            + circle(c + 150, c - 150, 8, PAL["white"], 0, opacity=0.9))


PICTURES = {"cell": cell_view, "lung": lung_view, "heart": heart_view, "brain": brain_view}


def _tray(tools):
    slots, (w, h), picture = treatment.tray_slots(len(tools))
    children = [treatment._img("Image_traybg", picture, (320, h / 2), zOrder=-1)]
    children += [treatment._img(name, treatment._tool_image(tid), p, touchEnabled=True) for (name, tid), p in zip(tools, slots)]
    return {"type": "Layout", "name": "Panel_prop", "size": [640, h], "position": [0, 0], "zOrder": 5,
            "children": children}


def layout(view):
    file, background, tools = VIEWS[view]
    children = [
        # The view covers the treatment screen: no touch reaches it, on any screen shape.
        {"type": "Layout", "name": "Panel_block", "size": [1600, 2200], "position": [-480, -620], "touchEnabled": True,
         "zOrder": -1},
        treatment._img(background, "inside_%s_view.png" % view, VIEW_CENTRE, zOrder=1),
        treatment._img("Image_toushijing", "inside_lens.png", VIEW_CENTRE, visible=False, zOrder=2),
        treatment._img("Image_tips", "", (320, 480), visible=False, zOrder=8),
        _tray(tools),
        treatment.note("Image_note", len(tools)),
        treatment.progress_panel(),
        treatment._button("Button_next", "game_next", (566, 340)),
    ]
    return {"designSize": [640, 960], "root": {"type": "Layout", "name": "Panel_inside", "size": [640, 960],
                                                "children": children}}


def write_all(root, wr):
    for view, draw in PICTURES.items():
        wr.art(SHEET, "inside_%s_view.png" % view, VIEW_D, VIEW_D, draw())
        write_json(root, "UI/" + VIEWS[view][0], layout(view))
    wr.art(SHEET, "inside_lens.png", LENS_D, LENS_D, lens())
