"""Tool pictures (120 x 120, machines 200 x 200) and the pictures the hit processes lay on ailments.

Each tool function returns (svg body, tip) where tip is the point of the canvas (y down) that does
the work: the configuration derives the tool's working rectangle and its settle offset from it.
"""
from svg import (OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star,
                 blob, face_dots)
from data import TOOLS, MACHINES, tool_size

R45 = "rotate(45 60 60)"


def _rot_tip(tip, deg=45, c=60):
    import math
    a = math.radians(deg)
    x, y = tip[0] - c, tip[1] - c
    return (c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a))


def tweezers(handle):
    # Pointing up-left, its tip near the corner: a picked-up ailment is carried just beyond it.
    body = (path("M56 106 L49 2 L53 -2 L60 80 Z", PAL["metal"], 4)
            + path("M64 106 L71 2 L67 -2 L60 80 Z", PAL["metal"], 4)
            + rect(48, 84, 24, 30, handle, r=10, sw=4) + shine(55, 92, 4, 8, 0, 0.5))
    return group(body, "rotate(-45 60 60)"), _rot_tip((60, -2), deg=-45)


def tube(col, sticker):
    body = (rect(38, 6, 44, 74, col, r=12, sw=4) + path("M38 14 L82 14", sw=4)
            + rect(46, 80, 28, 16, PAL["white"], r=5, sw=4) + path("M52 96 L56 110 L64 110 L68 96 Z", PAL["white"], 4)
            + sticker + shine(50, 36, 5, 16, 0, 0.45))
    return group(body, R45), _rot_tip((60, 110))


def syringe(col, sticker=""):
    plunger = rect(52, 4, 16, 10, PAL["grey"], r=4, sw=4) + rect(57, 12, 6, 16, PAL["grey"], r=2, sw=3)
    body = (rect(40, 26, 40, 60, "#f4fbff", r=10, sw=4) + rect(44, 50, 32, 32, col, r=8, sw=0)
            + line(40, 40, 52, 40, 3) + line(40, 56, 52, 56, 3) + line(40, 72, 52, 72, 3)
            + rect(54, 86, 12, 10, PAL["grey"], r=3, sw=3) + rect(58, 96, 4, 10, PAL["metal"], r=2, sw=2)
            + circle(60, 108, 4, PAL["metal"], 2) + sticker + shine(48, 38, 3, 9, 0, 0.6))
    return group(body, R45), _rot_tip((60, 110)), [("plunger", group(plunger, R45), None)]


def pump(col):
    plunger = rect(34, 2, 52, 12, col, r=6, sw=4) + rect(56, 12, 8, 18, PAL["grey"], r=2, sw=3)
    body = (rect(38, 28, 44, 58, "#f4fbff", r=12, sw=4) + rect(42, 56, 36, 26, col, r=8, sw=0, opacity=0.6)
            + path("M50 86 L54 108 Q60 114 66 108 L70 86 Z", col, 4) + shine(46, 42, 3, 9, 0, 0.6))
    return group(body, R45), _rot_tip((60, 110)), [("plunger", group(plunger, R45), None)]


def spray(col, mark):
    body = (rect(56, 34, 46, 76, col, r=14, sw=4) + rect(64, 18, 30, 20, PAL["white"], r=6, sw=4)
            + path("M64 22 L34 22 Q26 22 26 30 L26 34 L64 34 Z", PAL["white"], 4)
            + path("M78 38 Q92 52 84 66", sw=4) + mark + shine(68, 56, 5, 14, 0, 0.45)
            + circle(14, 26, 5, PAL["sky"], 0, opacity=0.9) + circle(10, 40, 4, PAL["sky"], 0, opacity=0.8)
            + circle(18, 12, 4, PAL["sky"], 0, opacity=0.8))
    return body, (16, 28)


def laser(col):
    body = (group(rect(48, 30, 24, 84, col, r=12, sw=4) + rect(44, 10, 32, 26, PAL["grey"], r=10, sw=4)
                  + circle(60, 60, 7, PAL["yellow"], 3) + circle(60, 84, 5, PAL["white"], 3)
                  + shine(54, 46, 3, 10, 0, 0.5), "rotate(-45 60 60)"))
    return body, (22, 22), [("star", star(22, 22, 13, PAL["yellow"], 3), (22, 22))]


def machine_box(col, icon, screen=PAL["sky"]):
    body = (rect(18, 40, 164, 140, col, r=34) + rect(42, 62, 116, 76, screen, r=20, sw=4)
            + icon + circle(56, 160, 10, PAL["coral"], 4) + circle(86, 160, 10, PAL["yellow"], 4)
            + rect(112, 152, 50, 16, PAL["white"], r=8, sw=4) + rect(70, 14, 60, 30, col, r=12)
            + shine(60, 70, 10, 4, -20, 0.6))
    return body, (100, 100)


def microscope(heart_mark):
    body = (ellipse(100, 176, 76, 16, PAL["grey"]) + rect(88, 130, 24, 44, PAL["lilac"], r=8)
            + path("M120 40 L150 150 L128 154 L100 52 Z", PAL["lilac"])
            + rect(44, 120, 112, 20, PAL["white"], r=10) + rect(94, 20, 40, 56, PAL["blue"], r=14, sw=5)
            + rect(100, 70, 26, 36, PAL["metal"], r=8) + circle(112, 110, 10, PAL["yellow"], 4)
            + shine(104, 34, 5, 12, 0, 0.5))
    if heart_mark:
        body += heart(64, 70, 16, PAL["coral"], 4)
    else:
        body += circle(62, 66, 16, PAL["mint"], 4) + circle(58, 62, 4, PAL["green"], 0) + circle(68, 70, 3, PAL["green"], 0)
    return body, (100, 100)


def icon_jigsaw():
    return path("M70 80 L96 80 Q92 68 102 66 Q112 68 108 80 L130 80 L130 102 Q142 98 144 108 Q142 118 130 114 "
                "L130 128 L70 128 Z", PAL["yellow"], 4)


def icon_wrench():
    return heart(100, 100, 26, PAL["coral"], 4) + path("M86 100 L96 110 L116 88", sw=5, stroke=PAL["white"])


def icon_bone():
    return (rect(72, 92, 56, 16, PAL["white"], r=8, sw=4) + circle(70, 92, 9, PAL["white"], 4)
            + circle(70, 108, 9, PAL["white"], 4) + circle(130, 92, 9, PAL["white"], 4)
            + circle(130, 108, 9, PAL["white"], 4) + rect(76, 95, 48, 10, PAL["white"], r=5, sw=0))


def brain_helmet():
    body = (path("M30 130 Q26 30 100 26 Q174 30 170 130 Z", PAL["sky"]) + rect(22, 120, 156, 28, PAL["lilac"], r=14)
            + path("M62 70 Q80 52 100 66 Q120 52 138 70 Q150 90 130 104 Q100 112 70 104 Q50 90 62 70 Z", PAL["pink"], 4)
            + path("M100 66 L100 104", sw=3) + circle(50, 134, 7, PAL["yellow"], 3) + circle(150, 134, 7, PAL["mint"], 3)
            + path("M84 148 L84 176 M116 148 L116 176", sw=5) + rect(70, 172, 60, 16, PAL["grey"], r=8, sw=4)
            + shine(64, 54, 12, 5, -30, 0.6))
    return body, (100, 100)


def ice_pack():
    body = (blob(60, 62, 46, PAL["sky"], 0.08, 8, 3) + rect(50, 10, 20, 14, PAL["blue"], r=6, sw=4)
            + rect(34, 48, 20, 20, "#eef9ff", r=5, sw=3) + rect(62, 64, 22, 22, "#eef9ff", r=5, sw=3)
            + path("M86 40 L86 56 M78 48 L94 48 M80 42 L92 54 M92 42 L80 54", sw=3, stroke=PAL["white"])
            + shine(44, 36, 10, 5, -30, 0.6))
    return body, (56, 70)


def sponge():
    body = (rect(14, 30, 92, 64, PAL["yellow"], r=22) + circle(40, 54, 7, "#f3c64a", 0) + circle(70, 70, 9, "#f3c64a", 0)
            + circle(86, 48, 5, "#f3c64a", 0) + circle(36, 80, 5, "#f3c64a", 0)
            + circle(30, 22, 10, "#ffffff", 3, opacity=0.9) + circle(52, 14, 7, "#ffffff", 3, opacity=0.9)
            + circle(96, 22, 8, "#ffffff", 3, opacity=0.9) + shine(34, 42, 12, 5, -10, 0.5))
    return body, (50, 70)


def bandaid_tool():
    body = group(rect(14, 42, 92, 36, "#ffd9b0", r=18) + rect(44, 48, 32, 24, "#f7c08f", r=6, sw=3)
                 + circle(26, 54, 2, OUT, 0) + circle(26, 66, 2, OUT, 0) + circle(94, 54, 2, OUT, 0)
                 + circle(94, 66, 2, OUT, 0) + heart(60, 60, 7, PAL["coral"], 0), "rotate(-40 60 60)")
    return body, (60, 60)


def bone_setter():
    body = (rect(22, 46, 60, 40, PAL["mint"], r=16) + rect(80, 56, 26, 20, PAL["metal"], r=6, sw=4)
            + path("M104 52 L114 44 M104 80 L114 88", sw=5) + rect(40, 84, 22, 30, PAL["teal"], r=8, sw=4)
            + icon_bone_small(50, 66) + shine(36, 54, 10, 4, 0, 0.5))
    return body, (108, 66)


def icon_bone_small(cx, cy):
    return (rect(cx - 14, cy - 4, 28, 8, PAL["white"], r=4, sw=3) + circle(cx - 14, cy - 4, 4, PAL["white"], 3)
            + circle(cx - 14, cy + 4, 4, PAL["white"], 3) + circle(cx + 14, cy - 4, 4, PAL["white"], 3)
            + circle(cx + 14, cy + 4, 4, PAL["white"], 3))


def plaster_roll():
    body = (ellipse(60, 60, 44, 30, PAL["white"]) + ellipse(60, 60, 16, 11, PAL["grey"], 4)
            + path("M20 66 Q24 100 70 104 L104 104 L104 84", PAL["white"], 4)
            + path("M30 50 Q60 40 90 50", sw=3, stroke=PAL["grey"]) + shine(40, 44, 10, 4, -10, 0.5))
    return body, (60, 66)


def bp_cuff():
    body = (rect(20, 30, 80, 40, PAL["blue"], r=16) + path("M30 40 L90 40 M30 60 L90 60", sw=3, stroke=PAL["sky"])
            + path("M60 70 Q60 90 78 96", sw=5) + ellipse(86, 100, 16, 12, PAL["coral"])
            + circle(36, 96, 16, PAL["white"]) + line(36, 96, 44, 88, 4) + shine(34, 38, 10, 3, 0, 0.5))
    return body, (60, 50)


def thermometer():
    body = group(rect(50, 6, 20, 86, PAL["white"], r=10, sw=4) + rect(56, 40, 8, 50, PAL["red"], r=4, sw=0)
                 + circle(60, 98, 14, PAL["red"], 4) + line(50, 24, 58, 24, 3) + line(50, 36, 58, 36, 3)
                 + line(50, 48, 58, 48, 3) + shine(55, 14, 2, 6, 0, 0.6), R45)
    return body, _rot_tip((60, 100))


def stethoscope():
    body = (path("M40 10 Q30 60 60 66 Q90 60 80 10", sw=10, stroke=OUT) + path("M40 10 Q30 60 60 66 Q90 60 80 10", sw=6, stroke=PAL["blue"])
            + path("M60 66 Q62 90 40 96", sw=10, stroke=OUT) + path("M60 66 Q62 90 40 96", sw=6, stroke=PAL["blue"])
            + circle(40, 10, 6, PAL["grey"], 3) + circle(80, 10, 6, PAL["grey"], 3)
            + circle(32, 100, 18, PAL["metal"]) + circle(32, 100, 9, PAL["white"], 3))
    return body, (32, 100)


def healing_patch():
    body = (rect(18, 28, 84, 64, PAL["mint"], r=18) + rect(38, 44, 44, 32, "#e6fff3", r=10, sw=3)
            + heart(60, 60, 9, PAL["coral"], 3) + shine(32, 38, 10, 4, 0, 0.5))
    return body, (60, 60)


def fluid_pump():
    body = (rect(58, 6, 46, 58, PAL["lilac"], r=14) + rect(66, 16, 30, 24, PAL["sky"], r=8, sw=3)
            + path("M70 64 Q60 92 26 104", sw=12, stroke=OUT) + path("M70 64 Q60 92 26 104", sw=7, stroke=PAL["white"])
            + circle(22, 106, 9, PAL["teal"], 4) + circle(81, 52, 5, PAL["yellow"], 3))
    return body, (22, 106)


def scissors():
    blade_a = group(circle(40, 26, 16, PAL["coral"]) + circle(40, 26, 7, PAL["white"], 3)
                    + path("M48 40 L70 104 Q64 112 58 104 Z", PAL["metal"], 4), R45)
    blade_b = group(circle(80, 26, 16, PAL["coral"]) + circle(80, 26, 7, PAL["white"], 3)
                    + path("M72 40 L50 104 Q56 112 62 104 Z", PAL["metal"], 4), R45)
    screw = _rot_tip((60, 66))
    return (group(circle(60, 66, 4, PAL["grey"], 3), R45), _rot_tip((60, 108)),
            [("blade_a", blade_a, screw), ("blade_b", blade_b, screw)])


def disinfectant():
    return spray(PAL["orange"], rect(66, 62, 26, 22, PAL["white"], r=6, sw=3)
                 + path("M79 66 L79 80 M72 73 L86 73", sw=4, stroke=PAL["red"]))


def lamp():
    body = (path("M70 16 L104 28 L92 58 L50 50 Z", PAL["yellow"]) + circle(72, 34, 10, PAL["white"], 3)
            + path("M50 50 Q40 70 60 72 Q80 76 92 58", "#fff3c4", 4)
            + path("M86 30 L104 98", sw=6) + rect(80, 96, 40, 14, PAL["lilac"], r=7, sw=4))
    return body, (30, 92), [("rays", path("M30 80 L14 96 M44 84 L36 106 M20 66 L4 72", sw=4, stroke=PAL["orange"]),
                             None)]


def bandage_roll():
    body = (circle(62, 58, 38, PAL["white"]) + circle(62, 58, 14, PAL["grey"], 4)
            + path("M30 76 Q20 100 48 110 L88 110", sw=5) + path("M40 36 Q62 26 84 36", sw=3, stroke=PAL["grey"])
            + path("M36 70 Q62 84 90 70", sw=3, stroke=PAL["grey"]) + shine(44, 40, 10, 4, -20, 0.5))
    return body, (40, 100)


def germ_mark(col):
    return circle(79, 72, 11, col, 3) + line(72, 64, 86, 80, 3)


def draw_tool(tid):
    t = TOOLS[tid]
    k = t["key"]
    if tid == 0:
        return tweezers(PAL["sky"])
    if tid == 1:
        return tweezers(PAL["lilac"])
    if tid == 2:
        return sponge()
    if tid in (3, 31, 32, 35):
        col = {3: PAL["mint"], 31: PAL["sky"], 32: PAL["pink"], 35: PAL["lilac"]}[tid]
        mark = heart(60, 50, 9, PAL["coral"], 3) if tid == 32 else circle(60, 48, 9, PAL["white"], 3)
        return tube(col, mark)
    if tid == 4:
        return ice_pack()
    if tid == 5:
        return bandaid_tool()
    if tid in (6, 7, 8):
        col = {6: PAL["coral"], 7: PAL["green"], 8: PAL["pink"]}[tid]
        return syringe(col, heart(60, 66, 7, PAL["white"], 2) if tid == 8 else "")
    if tid in (9, 33, 36):
        col = {9: PAL["green"], 33: PAL["teal"], 36: PAL["blue"]}[tid]
        return spray(col, germ_mark(PAL["white"]))
    if tid in (10, 11, 34):
        return laser({10: PAL["blue"], 11: PAL["lilac"], 34: PAL["teal"]}[tid])
    if tid in (12, 13, 14):
        return pump({12: PAL["green"], 13: PAL["teal"], 14: PAL["lilac"]}[tid])
    if tid == 15:
        return bone_setter()
    if tid == 16:
        return plaster_roll()
    if tid == 17:
        return bp_cuff()
    if tid == 18:
        return thermometer()
    if tid == 19:
        return stethoscope()
    if tid == 20:
        return healing_patch()
    if tid == 21:
        return fluid_pump()
    if tid == 22:
        return machine_box(PAL["butter"], icon_jigsaw())
    if tid == 23:
        return machine_box(PAL["pink"], icon_wrench())
    if tid == 24:
        return microscope(False)
    if tid == 25:
        return machine_box(PAL["mint"], icon_bone(), "#4d5f8c")
    if tid == 26:
        return brain_helmet()
    if tid == 27:
        return scissors()
    if tid == 28:
        return disinfectant()
    if tid == 29:
        return lamp()
    if tid == 30:
        return bandage_roll()
    if tid == 37:
        return microscope(True)
    raise ValueError(k)


TIPS = {}
PARTS = {}  # tool id -> [(part name, svg, pivot on the canvas or None for the centre)]


# ---- pictures laid on ailments by the hit processes --------------------------------------------

def cream_layer(i, n, col="#ffffff"):
    """Ointment dabs: each layer adds a few more soft swirls."""
    out = ""
    spots = [(-14, -8), (12, 6), (-4, 14), (16, -14), (-18, 12), (2, -2)]
    for k in range(min(len(spots), i + 1)):
        x, y = spots[k]
        out += ellipse(40 + x, 40 + y, 11, 8, col, 3, opacity=0.92)
    return out


def write_all(wr):
    for tid in sorted(TOOLS):
        n = tool_size(tid)
        drawn = draw_tool(tid)
        body, tip = drawn[:2]
        parts = drawn[2] if len(drawn) > 2 else []
        TIPS[tid] = tip
        PARTS[tid] = parts
        key = TOOLS[tid]["key"]
        # the tray shows the whole tool; its armature moves the parts over the still base
        wr.art("props", "prop_%s.png" % key, n, n, body + "".join(p[1] for p in parts))
        if parts:
            wr.art("props", "prop_%s_base.png" % key, n, n, body)
            for name, svgbody, _ in parts:
                wr.art("props", "prop_%s_%s.png" % (key, name), n, n, svgbody)
    for i in range(1, 5):
        wr.art("props", "yaogaotumo0%d.png" % i, 80, 80, cream_layer(i + 1, 4))
    for i in range(1, 4):
        wr.art("props", "yaogaotumo_heart0%d.png" % i, 80, 80, cream_layer(i + 1, 3, "#ffe0ec"))
    for i in range(1, 7):
        wr.art("props", "xiaoduye0%d.png" % i, 80, 80,
               blob(40, 40, 12 + 3.5 * i, "#ffc58a", 0.15, 8, i, 0) + blob(40, 40, 8 + 2 * i, "#ffdcb3", 0.2, 6, i + 3, 0))
    for f, seed in (("a", 1), ("b", 2), ("c", 3)):
        wr.art("props", "wugou_10%s.png" % f, 90, 90,
               blob(45, 45, 30, "#b49377", 0.22, 8, seed, 4) + circle(32, 38, 5, "#9b7a60", 0)
               + circle(56, 54, 6, "#9b7a60", 0) + circle(50, 30, 3, "#9b7a60", 0))
        wr.art("props", "wugou_10%s_cashang_zi.png" % f, 90, 90,
               blob(45, 45, 22, "#f3a3b5", 0.2, 7, seed, 3) + line(34, 40, 56, 50, 3, stroke="#d97c95")
               + line(36, 50, 52, 56, 3, stroke="#d97c95"))
    wr.art("props", "zhijia.png", 40, 30, path("M6 22 Q20 4 34 22 Q20 14 6 22 Z", "#fff1e6", 3))
    wr.art("props", "Ani_prop_yaoli_up.png", 60, 60,
           group(rect(10, 20, 40, 20, PAL["coral"], r=10, sw=4) + rect(30, 20, 20, 20, PAL["white"], r=0, sw=0)
                 + rect(10, 20, 40, 20, "none", r=10, sw=4) + shine(20, 26, 5, 2, 0, 0.6), "rotate(-30 30 30)"))
    wr.art("props", "Ani_prop_nianmopian_up.png", 100, 100,
           rect(14, 18, 72, 64, "#e6fff3", r=18, opacity=0.95) + heart(50, 50, 10, PAL["coral"], 3))
    # the old head bandage and how it loosens with each snip
    wrap = "M96 118 Q200 20 304 118 L304 150 Q200 70 96 150 Z"
    base = path(wrap, PAL["white"]) + path("M120 120 Q200 60 280 120", sw=3, stroke=PAL["grey"])
    wr.art("props", "Ani_prop_shabu_up01.png", 400, 200, base, (0, 0, 400, 200))
    loose = [("02", 1), ("05", 2), ("06", 3)]
    for name, cuts in loose:
        out = ""
        segs = [("M96 118 Q130 70 160 64 L166 94 Q130 104 96 150 Z", -6 * cuts),
                ("M160 64 Q200 52 240 64 L234 94 Q200 84 166 94 Z", 0),
                ("M240 64 Q270 70 304 118 L304 150 Q270 104 234 94 Z", 6 * cuts)]
        for i, (d, rot) in enumerate(segs):
            dy = 8 * cuts if i != 1 or cuts == 3 else 4 * cuts
            out += group(path(d, PAL["white"]), "translate(0 %g) rotate(%g 200 100)" % (dy, rot))
        wr.art("props", "Ani_prop_shabu_up%s.png" % name, 400, 200, out, (0, 0, 400, 200))
    # the nine plasters a child can choose
    looks = [("#ffd9b0", None), ("#bfe6f7", "star"), ("#ffc6dd", "heart"), ("#bdebd6", "dot"),
             ("#ffe8a3", "star"), ("#d9c8f2", "heart"), ("#ffbf7a", "dot"), ("#c9f0ff", "heart"),
             ("#f9e1ff", "star")]
    for i, (col, mark) in enumerate(looks, 1):
        body = rect(8, 28, 104, 44, col, r=22) + rect(42, 34, 36, 32, "#fff6e6", r=8, sw=3)
        for x in (20, 100):
            body += circle(x, 44, 2.5, OUT, 0) + circle(x, 56, 2.5, OUT, 0)
        if mark == "star":
            body += star(60, 50, 11, PAL["yellow"], 3)
        elif mark == "heart":
            body += heart(60, 50, 8, PAL["coral"], 3)
        elif mark == "dot":
            body += circle(60, 50, 8, PAL["mint"], 3)
        wr.art("props", "chuangketie_0%d.png" % i, 120, 100, body)
    # X-ray bones (the picture fills the 480 x 480 X-ray view; the break sits at its centre)
    def bone(horizontal):
        c = "#f7f3ea"
        b = (rect(56, 196, 368, 88, c, r=40) + circle(62, 200, 46, c) + circle(62, 280, 46, c)
             + circle(418, 200, 46, c) + circle(418, 280, 46, c) + rect(70, 204, 340, 72, c, r=30, sw=0)
             + path("M228 198 L246 226 L234 250 L250 282", sw=6, stroke="#c8a6b8")
             + shine(150, 214, 60, 8, 0, 0.6))
        return b if horizontal else group(b, "rotate(90 240 240)")
    wr.art("props", "gebo.png", 480, 480, bone(True))
    wr.art("props", "tuigu.png", 480, 480, bone(False))
