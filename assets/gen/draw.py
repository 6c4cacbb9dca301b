"""Pictures of the drawing and dressing-up activity: adornments, pattern stamps, brushes and the
tile behind each choice."""
from svg import OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star, doc, face_dots


def adornments():
    """Nine friendly things to put on or beside the patient, in the order of the adornment table
    (its positions: chest, chest, right foot, left foot, right shoulder, eyes, left leg, tummy, left
    of the head)."""
    medal = (path("M40 6 L52 40 L68 40 L80 6 Z", PAL["blue"], 4) + circle(60, 62, 26, PAL["yellow"])
             + star(60, 63, 14, "#fff3c4", 3))
    badge = heart(50, 50, 32, PAL["pink"]) + heart(50, 50, 16, PAL["white"], 0) + shine(34, 34, 8, 4, -30, 0.5)
    puppy = (ellipse(70, 96, 46, 30, PAL["butter"]) + circle(70, 52, 32, PAL["butter"])
             + ellipse(40, 52, 12, 22, PAL["brown"]) + ellipse(100, 52, 12, 22, PAL["brown"])
             + face_dots(70, 52, 1.0) + ellipse(70, 62, 7, 5, OUT, 0) + path("M112 90 Q130 70 122 58", sw=8, stroke=PAL["butter"]))
    teddy = (circle(40, 30, 14, PAL["brown"]) + circle(100, 30, 14, PAL["brown"]) + ellipse(70, 104, 40, 34, PAL["brown"])
             + circle(70, 58, 36, PAL["brown"]) + ellipse(70, 70, 16, 12, "#e4c3a4", 4) + face_dots(70, 58, 1.0))
    balloon = (ellipse(50, 50, 36, 44, PAL["coral"]) + path("M44 94 L56 94 L50 102 Z", PAL["coral"], 3)
               + path("M50 102 Q40 130 52 160", sw=3) + shine(36, 32, 8, 13, 20, 0.5))
    glasses = (circle(44, 40, 26, PAL["sky"], 5, opacity=0.9) + circle(116, 40, 26, PAL["sky"], 5, opacity=0.9)
               + path("M70 36 Q80 28 90 36", sw=5) + star(44, 40, 9, PAL["white"], 0) + star(116, 40, 9, PAL["white"], 0))
    flower = (path("M50 70 L50 140", sw=6, stroke="#7bbf8a") + ellipse(66, 112, 14, 7, PAL["green"], 3)
              + "".join(circle(50 + 20 * dx, 50 + 20 * dy, 15, PAL["pink"], 4)
                        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)))
              + circle(50, 50, 13, PAL["yellow"], 4))
    sticker = star(50, 52, 40, PAL["yellow"]) + face_dots(50, 58, 0.9) + shine(34, 34, 7, 4, -30, 0.5)
    butterfly = (ellipse(34, 38, 26, 22, PAL["lilac"]) + ellipse(86, 38, 26, 22, PAL["lilac"])
                 + ellipse(38, 72, 18, 16, PAL["pink"]) + ellipse(82, 72, 18, 16, PAL["pink"])
                 + ellipse(60, 56, 7, 30, OUT, 0) + path("M56 28 Q48 10 40 8 M64 28 Q72 10 80 8", sw=3))
    return [(medal, 120, 100), (badge, 100, 100), (puppy, 140, 130), (teddy, 140, 140), (balloon, 100, 170),
            (glasses, 160, 80), (flower, 100, 150), (sticker, 100, 100), (butterfly, 120, 100)]


def patterns():
    """Stamps the child paints with (their own colours; the canvas does not tint them)."""
    s = 64
    return [
        star(32, 34, 28, PAL["yellow"], 3),
        heart(32, 32, 20, PAL["coral"], 3),
        "".join(circle(32 + 13 * dx, 32 + 13 * dy, 11, PAL["pink"], 3) for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)))
        + circle(32, 32, 9, PAL["yellow"], 3),
        ellipse(32, 40, 16, 13, PAL["brown"], 3) + circle(16, 22, 7, PAL["brown"], 3) + circle(28, 14, 7, PAL["brown"], 3)
        + circle(40, 14, 7, PAL["brown"], 3) + circle(50, 22, 7, PAL["brown"], 3),
        ellipse(32, 38, 26, 14, PAL["white"], 3) + circle(22, 30, 12, PAL["white"], 3) + circle(38, 26, 14, PAL["white"], 3),
        path("M40 8 A24 24 0 1 0 56 44 A18 18 0 1 1 40 8 Z", PAL["butter"], 3),
        path("M8 32 Q24 14 44 32 Q24 50 8 32 Z", PAL["sky"], 3) + path("M44 32 L58 22 L58 42 Z", PAL["sky"], 3)
        + circle(20, 30, 2.5, OUT, 0),
        path("M32 58 Q8 40 20 14 Q44 10 52 34 Q50 52 32 58 Z", PAL["green"], 3) + path("M32 58 Q30 36 40 20", sw=3),
        "".join(path("M6 50 A26 26 0 0 1 58 50", sw=6, stroke=c, transform="translate(%d %d)" % (0, i * 6))
                for i, c in enumerate((PAL["coral"], PAL["yellow"], PAL["green"], PAL["blue"]))),
    ], s


def write_all(wr, root_writer):
    for i, (body, w, h) in enumerate(adornments(), 1):
        wr.art("draw", "prop_adorn_0%d.png" % i, w, h, body)
    # the brush is white so that the canvas colours it; the eraser only needs to be opaque
    wr.art("draw", "pen_brush_1.png", 24, 24, circle(12, 12, 11, "#ffffff", 0))
    wr.art("draw", "clean_brush.png", 48, 48, circle(24, 24, 22, "#ffffff", 0))
    wr.art("draw", "chuangketie_bg_01.png", 130, 130, rect(6, 6, 118, 118, PAL["cream"], r=28, sw=5)
           + rect(18, 18, 94, 30, PAL["butter"], r=15, sw=0, opacity=0.6))
    bodies, s = patterns()
    for i, body in enumerate(bodies, 1):
        root_writer("Images/tuan_0%d.svg" % i, doc(s, s, body))
