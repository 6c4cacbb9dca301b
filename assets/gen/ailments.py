"""Ailment pictures: small, soft and never gross."""
from svg import OUT, PAL, circle, ellipse, rect, path, line, group, shine, heart, star, blob, face_dots


def germ(col, spikes):
    out = ""
    import math
    for i in range(spikes):
        a = 2 * math.pi * i / spikes
        out += circle(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), 7, col, 4)
    return out + circle(50, 50, 32, col) + face_dots(50, 52, 1.1, "grumpy") + shine(38, 36, 8, 4, -30, 0.5)


def write_all(wr):
    s = "ailments"
    wr.art(s, "ail_splinter.png", 50, 50, group(rect(21, 4, 8, 42, "#c99a6b", r=4, sw=3), "rotate(35 25 25)")
           + circle(25, 25, 18, PAL["pink"], 0, opacity=0.35))
    wr.art(s, "ail_bonechip.png", 50, 50, blob(25, 25, 13, "#f7f3ea", 0.25, 6, 2, 4))
    wr.art(s, "ail_scrape.png", 80, 80, blob(40, 40, 22, "#f6a5b0", 0.2, 7, 4, 4)
           + line(28, 36, 50, 44, 3, stroke="#e07f8f") + line(30, 46, 48, 52, 3, stroke="#e07f8f"))
    wr.art(s, "ail_bump.png", 90, 90, circle(45, 45, 28, "#f5a3a3", 4) + circle(45, 45, 16, "#f38f92", 0)
           + shine(36, 36, 7, 4, -30, 0.5))
    wr.art(s, "ail_cut.png", 70, 50, path("M12 28 Q35 16 58 24", sw=9, stroke="#f6b0bb")
           + path("M14 27 Q35 18 56 24", sw=4, stroke="#e0707e"))
    wr.art(s, "ail_dot.png", 50, 50, circle(25, 25, 14, "#fbc7d4", 4) + circle(25, 25, 5, "#f38f9e", 0))
    wr.art(s, "ail_sore.png", 110, 110, circle(55, 55, 44, "#f9b3b8", 0, opacity=0.55)
           + circle(55, 55, 26, "#f6959c", 0, opacity=0.6))
    wr.art(s, "ail_bone_fixed.png", 120, 120, circle(60, 60, 46, PAL["mint"], 4, opacity=0.85)
           + path("M40 60 L54 74 L82 44", sw=8, stroke=PAL["white"]) + star(96, 24, 12, PAL["yellow"], 3))
    wr.art(s, "ail_fever.png", 140, 70, ellipse(70, 35, 58, 24, "#ffb4a0", 0, opacity=0.7)
           + path("M40 30 Q48 20 56 30 Q64 40 72 30 Q80 20 88 30 Q96 40 104 30", sw=4, stroke="#f58c78"))
    wr.art(s, "ail_heartmark.png", 70, 70, heart(35, 35, 18, PAL["coral"], 4) + shine(28, 26, 5, 3, -30, 0.5))
    wr.art(s, "ail_armband.png", 90, 60, rect(8, 16, 74, 28, "#f8a2a2", r=14, sw=4, opacity=0.9)
           + line(22, 30, 68, 30, 3, stroke=PAL["white"]))
    wr.art(s, "ail_snip.png", 50, 50, path("M6 25 L44 25", sw=5, stroke=PAL["coral"], stroke_dasharray="7 6")
           + circle(25, 25, 6, PAL["butter"], 3))
    wr.art(s, "ail_bruise.png", 80, 80, blob(40, 40, 24, "#c7a6e0", 0.18, 7, 5, 4) + circle(40, 40, 10, "#b48ed6", 0))
    wr.art(s, "ail_goo.png", 90, 90, blob(45, 48, 30, "#a8dc7a", 0.2, 8, 6) + face_dots(45, 48, 0.9, "grumpy")
           + shine(34, 34, 8, 4, -30, 0.5))
    wr.art(s, "ail_mucus.png", 90, 90, blob(45, 48, 30, "#d8e58a", 0.2, 8, 7) + face_dots(45, 48, 0.9, "grumpy"))
    wr.art(s, "ail_blob.png", 90, 90, blob(45, 48, 30, "#9fd8d2", 0.2, 8, 8) + face_dots(45, 48, 0.9, "grumpy"))
    wr.art(s, "ail_spot.png", 80, 80, blob(40, 40, 26, "#8f8aa5", 0.15, 8, 9) + circle(32, 34, 5, "#7a7591", 0)
           + circle(48, 48, 4, "#7a7591", 0))
    wr.art(s, "ail_sorespot.png", 80, 80, blob(40, 40, 24, "#f4a7b0", 0.15, 8, 10, 4))
    wr.art(s, "ail_patch.png", 90, 90, blob(45, 45, 30, "#f6b7a4", 0.18, 8, 11, 4) + circle(45, 45, 12, "#f29f8d", 0))
    wr.art(s, "ail_puddle.png", 110, 70, ellipse(55, 38, 44, 22, "#9ccfee", 4, opacity=0.9)
           + ellipse(44, 32, 12, 5, PAL["white"], 0, opacity=0.6))
    wr.art(s, "ail_sleepy.png", 80, 80, circle(40, 40, 26, "#c9b6ef", 4, opacity=0.9)
           + path("M28 38 Q33 43 38 38 M42 38 Q47 43 52 38", sw=3) + path("M56 18 L66 18 L56 28 L66 28", sw=3))
    wr.art(s, "ail_germ_cell.png", 100, 100, germ("#a8dc7a", 8))
    wr.art(s, "ail_germ_lung.png", 100, 100, germ("#f7c26b", 7))
    wr.art(s, "ail_germ_brain.png", 100, 100, germ("#c7a6e0", 9))
    wr.art(s, "ail_glow.png", 120, 120, circle(60, 60, 46, "none", 8, stroke=PAL["yellow"], opacity=0.9)
           + circle(60, 60, 30, "#fff3c4", 0, opacity=0.55))
    # the plaster cast stands upright; the X-ray set-up tilts and scales it for arms
    wr.art(s, "ail_cast.png", 110, 190, rect(18, 12, 74, 166, PAL["white"], r=34)
           + path("M22 50 L88 50 M20 84 L90 84 M20 118 L90 118 M22 150 L88 150", sw=3, stroke=PAL["grey"])
           + heart(55, 100, 9, PAL["coral"], 3) + shine(36, 40, 6, 18, 0, 0.5))
