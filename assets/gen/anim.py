"""Armature files and the animation table (Config/Ani.json).

Every armature here is small: a few bones showing sprite frames drawn by this generator, and
movements written as keyframes at 60 frames a second.
"""
import json
import os

import props
import roles
from svg import (OUT, PAL, circle, ellipse, rect, path, line, poly, group, shine, heart, star,
                 star_points, face_dots)
from data import (TOOLS, MACHINES, ROLES, EXPRESSIONS, tool_size, tool_ani_ids, role_ani_id,
                  GLOW_ANI, GERM_ANI)


def bone(name, display="", parent="", pos=(0, 0), z=0, **kw):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    if display:
        b["display"] = display
    if pos != (0, 0):
        b["position"] = [round(pos[0], 2), round(pos[1], 2)]
    if z:
        b["z"] = z
    b.update(kw)
    return b


def k(frame, **kw):
    d = {"frame": frame}
    for key, v in kw.items():
        d[key] = list(v) if isinstance(v, tuple) else v
    return d


def mv(name, frames, loop=False, bones=None, events=None, durationTo=0):
    m = {"name": name, "frames": frames}
    if loop:
        m["loop"] = True
    if durationTo:
        m["durationTo"] = durationTo
    m["bones"] = bones or {}
    if events:
        m["events"] = events
    return m


def arm(name, bones, movements, box=None):
    a = {"name": name, "bones": bones, "movements": movements}
    if box:
        a["box"] = list(box)
    return a


class AniTable:
    def __init__(self):
        self.rows = {}

    def add(self, aid, file, armature, movement):
        assert aid not in self.rows, aid
        self.rows[aid] = (file, armature, movement)

    def json(self):
        return [{"ID": i, "FilePath": f, "FileName": a, "AniName": m}
                for i, (f, a, m) in sorted(self.rows.items())]


def write_json(root, rel, obj):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- tools ------------------------------------------------------------------------------------

def tool_hit(style, event=None):
    T = "tool"
    if style == "pinch":
        return 24, False, {T: [k(0), k(12, rotation=-12, scale=0.95), k(24)]}
    if style == "rub":
        return 32, False, {T: [k(0), k(8, position=(-14, 4)), k(16, position=(12, -4)), k(24, position=(-10, 2)), k(32)]}
    if style == "dab":
        return 36, False, {T: [k(0), k(12, position=(-8, -8), scale=(1.05, 0.92)), k(24), k(36)]}
    if style == "press":
        return 42, False, {T: [k(0), k(16, position=(0, -6), scale=(1.1, 0.86)), k(30, scale=(0.96, 1.04)), k(42)]}
    if style == "poke":
        return 50, False, {T: [k(0), k(22, position=(-10, -10)), k(34, position=(-10, -10)), k(50)],
                           "plunger": [k(0), k(22), k(34, position=(-7, -7)), k(50)]}
    if style == "spray":
        return 30, False, {T: [k(0), k(8, rotation=-8, scale=1.05), k(18, rotation=-4), k(30)]}
    if style == "buzz":
        return 30, True, {T: [k(0), k(8, rotation=-5, position=(-3, 0)), k(22, rotation=5, position=(3, 0)), k(30)],
                          "star": [k(0), k(15, scale=1.45, rotation=36), k(30, rotation=72)]}
    if style == "pump":
        return 40, False, {T: [k(0), k(16, scale=(1.02, 0.94)), k(40)],
                           "plunger": [k(0), k(16, position=(7, 7)), k(40)]}
    if style == "squeeze":
        return 64, False, {T: [k(0), k(16, scale=1.14), k(32), k(48, scale=1.14), k(64)]}
    if style == "wait":
        ev = [{"frame": 176, "name": event, "bone": T}] if event else None
        return 180, False, {T: [k(0), k(45, position=(0, 4)), k(90), k(135, position=(0, 4)), k(180)]}, ev
    if style == "shine":
        return 60, False, {T: [k(0), k(30, scale=1.07), k(60)],
                           "rays": [k(0), k(15, opacity=90, scale=1.12), k(30), k(45, opacity=90, scale=1.12), k(60)]}
    if style == "snip":
        return 28, False, {"blade_a": [k(0), k(7, rotation=-14), k(14), k(21, rotation=-14), k(28)],
                           "blade_b": [k(0), k(7, rotation=14), k(14), k(21, rotation=14), k(28)]}
    if style == "roll":
        return 60, False, {T: [k(0), k(20, rotation=-25, position=(-6, -6)), k(40, rotation=10), k(60)]}
    if style == "slurp":
        return 40, True, {T: [k(0), k(20, scale=(0.94, 1.08)), k(40)]}
    raise ValueError(style)


def tools(table):
    file = "Ani/props.json"
    arms = []
    for tid in sorted(TOOLS):
        t = TOOLS[tid]
        key = t["key"]
        n = tool_size(tid)
        name = "Prop_" + key
        parts = props.PARTS.get(tid, [])
        bones = [bone("tool", "prop_%s%s.png" % (key, "_base" if parts else ""))]
        for pname, _, pivot in parts:
            if pivot is None:
                bones.append(bone(pname, "prop_%s_%s.png" % (key, pname), "tool", z=1))
            else:
                pos = (pivot[0] - n / 2, n / 2 - pivot[1])
                bones.append(bone(pname, "prop_%s_%s.png" % (key, pname), "tool", pos, 1,
                                  displayAnchor=[round(pivot[0] / n, 4), round(1 - pivot[1] / n, 4)]))
        touch = mv("Ani_touch", 14, bones={"tool": [k(0), k(7, scale=1.12), k(14)]})
        trigger = mv("Ani_trigger", 18, bones={"tool": [k(0), k(9, position=(0, -8)), k(18)]})
        release = mv("Ani_release", 10, bones={"tool": [k(0)], "cast": [k(0, opacity=0)]} if tid == 16 else {"tool": [k(0)]})
        movements = [touch, release]
        ids = tool_ani_ids(tid)
        table.add(ids[0], file, name, "Ani_touch")
        table.add(ids[3], file, name, "Ani_release")
        if ids[1]:
            movements.append(trigger)
            table.add(ids[1], file, name, "Ani_trigger")
        if tid == 16:
            bones.append(bone("cast", "ail_cast.png", opacity=0, z=1))
            movements.append(mv("Ani_hit_shigao", 96, bones={
                "tool": [k(0), k(24, position=(-20, 10), rotation=-20), k(48, position=(20, -10), rotation=20),
                         k(72, position=(-10, 0)), k(96, opacity=0)],
                "cast": [k(0, opacity=0, scale=(0.2, 1)), k(30, opacity=255, scale=(0.5, 1)), k(80, opacity=255),
                         k(96, opacity=255)]}))
            table.add(ids[2], file, name, "Ani_hit_shigao")
        elif ids[2]:
            hit = tool_hit(t["hit"], t.get("event"))
            frames, loop, bb = hit[:3]
            ev = hit[3] if len(hit) > 3 else None
            movements.append(mv("Ani_hit", frames, loop, bb, ev))
            table.add(ids[2], file, name, "Ani_hit")
            if tid == 27:
                movements.append(mv("Ani_hit2", frames, loop, bb))
                movements.append(mv("Ani_hit3", frames, loop, bb))
        arms.append(arm(name, bones, movements, (-n / 2, -n / 2, n, n)))
    table.add(125, file, "Prop_jiandao", "Ani_hit2")
    table.add(126, file, "Prop_jiandao", "Ani_hit3")
    return {"sheets": ["Ani/props.plist", "Ani/ailments.plist"], "armatures": arms}


# ---- patients ---------------------------------------------------------------------------------

PARENT = {"body": "", "arm_left": "body", "arm_right": "body", "head": "body", "hair": "head",
          "eyes": "head", "eyeballs": "head", "Layer_eyeball_left": "eyeballs", "Layer_eyeball_right": "eyeballs",
          "brows": "head",
          "mouth": "head", "cheeks": "head"}
ZORDER = {"body": 0, "arm_left": 1, "arm_right": 1, "head": 2, "cheeks": 3, "eyes": 3, "eyeballs": 4,
          "Layer_eyeball_left": 4, "Layer_eyeball_right": 4, "mouth": 5, "hair": 6, "brows": 7}

FACE = {  # eyes, eyeballs shown, brows, mouth
    "Ani_normal": ("open", True, "normal", "smile"),
    "Ani_closeeyes": ("closed", False, "normal", "smile"),
    "Ani_happy": ("happy", False, "up", "big"),
    "Ani_hurt": ("hurt", False, "worry", "o"),
    "Ani_wow": ("wow", True, "up", "wow"),
}


def _face_keys(mname, frame=0):
    e, balls, b, m = FACE[mname]
    ball = "face_eyeball.png" if balls else ""
    return {"eyes": k(frame, display="face_eyes_%s.png" % e),
            "Layer_eyeball_left": k(frame, display=ball), "Layer_eyeball_right": k(frame, display=ball),
            "brows": k(frame, display="face_brows_%s.png" % b), "mouth": k(frame, display="face_mouth_%s.png" % m)}


def role_movement(mname):
    face = _face_keys(mname)
    bb = {n: [kf] for n, kf in face.items()}
    if mname == "Ani_normal":
        # breathing: the head nods towards its lean, the loose arm sways more than the bent one
        bb["head"] = [k(0), k(90, position=(0, 3), rotation=1.5), k(180)]
        bb["arm_left"] = [k(0), k(80, rotation=2.5), k(180)]
        bb["arm_right"] = [k(0), k(110, rotation=-1.5), k(180)]
        return mv(mname, 180, True, bb, durationTo=6)
    if mname == "Ani_closeeyes":
        normal = _face_keys("Ani_normal", 20)
        for n in bb:
            bb[n] = [bb[n][0], normal[n]]
        return mv(mname, 21, False, bb)
    if mname == "Ani_happy":
        # the clothes are still pictures over the body, so the joy is in the head and the arms: a
        # bouncing head, arms up (a hop of the whole body would slide it out of its clothes)
        bb["arm_left"] = [k(0), k(12, rotation=28), k(60, rotation=28), k(72)]
        bb["arm_right"] = [k(0), k(12, rotation=-28), k(60, rotation=-28), k(72)]
        bb["head"] = [k(0), k(12, position=(0, 10), rotation=-4), k(24), k(36, position=(0, 8), rotation=4), k(48), k(72)]
        return mv(mname, 72, False, bb, durationTo=4)
    if mname == "Ani_hurt":
        bb["head"] = [k(0), k(8, rotation=-4), k(16, rotation=4), k(24, rotation=-3), k(32), k(60)]
        bb["arm_left"] = [k(0), k(10, rotation=-8), k(50, rotation=-8), k(60)]
        bb["arm_right"] = [k(0), k(10, rotation=8), k(50, rotation=8), k(60)]
        return mv(mname, 60, False, bb, durationTo=4)
    if mname == "Ani_wow":
        bb["head"] = [k(0), k(10, position=(0, 8), scale=1.03), k(50, position=(0, 6)), k(60)]
        bb["arm_left"] = [k(0), k(10, rotation=12), k(50, rotation=12), k(60)]
        bb["arm_right"] = [k(0), k(10, rotation=-12), k(50, rotation=-12), k(60)]
        return mv(mname, 60, False, bb, durationTo=4)
    raise ValueError(mname)


def patients(table):
    file = "Ani/roles.json"
    arms = []
    for r, role in enumerate(ROLES):
        key = role["key"]
        pivots = roles.parts(role)
        up = {p: roles.to_up(pivots[p][0]) for p in pivots}
        face = roles.build(role)["face"]
        # the eyeballs hang from a scaled helper bone so that the eye following shows
        up["eyeballs"] = roles.to_up(((pivots["Layer_eyeball_left"][0][0] + pivots["Layer_eyeball_right"][0][0]) / 2,
                                      pivots["Layer_eyeball_left"][0][1]))
        bones = []
        for part in PARENT:
            par = PARENT[part]
            pos = up[part] if not par else (up[part][0] - up[par][0], up[part][1] - up[par][1])
            kw = {}
            if part in ("body", "arm_left", "arm_right", "head", "hair"):
                disp = "role_%s_%s.png" % (key, part)
            elif part == "cheeks":
                disp = "face_cheeks.png"
            elif part == "eyeballs":
                disp = ""
            else:
                disp = _face_keys("Ani_normal")[part]["display"]
            if part == "eyeballs":
                kw["scale"] = round(roles.EYE_TRAVEL * face, 4)
            elif par == "eyeballs":
                pos = (pos[0] / (roles.EYE_TRAVEL * face), pos[1] / (roles.EYE_TRAVEL * face))
                kw["scale"] = round(1 / roles.EYE_TRAVEL, 4)
            elif part in roles.FACE_PARTS and face != 1.0:
                kw["scale"] = face
            if part == "head":
                kw["rotation"] = roles.HEAD_TILT
            bones.append(bone(part, disp, par, pos, ZORDER[part], **kw))
        movements = [role_movement(m) for m, _ in EXPRESSIONS]
        arms.append(arm("Role_" + key, bones, movements, (-200, -360, 400, 720)))
        for e, (m, _) in enumerate(EXPRESSIONS):
            table.add(role_ani_id(r, e), file, "Role_" + key, m)
    sheets = ["Ani/role_%s.plist" % r["key"] for r in ROLES] + ["Ani/faces.plist"]
    return {"sheets": sheets, "armatures": arms}


# ---- ailments ---------------------------------------------------------------------------------

def ailment_arms(table):
    file = "Ani/ailments.json"
    arms = [arm("Ail_glow", [bone("glow", "ail_glow.png")], [
        mv("Ani_monster_glow", 60, True, {"glow": [k(0, scale=0.85, opacity=170), k(30, scale=1.1), k(60, scale=0.85, opacity=170)]})])]
    table.add(GLOW_ANI, file, "Ail_glow", "Ani_monster_glow")
    for scene, name in ((0, "cell"), (4, "lung"), (8, "brain")):
        aname = "Ail_germ_" + name
        arms.append(arm(aname, [bone("germ", "ail_germ_%s.png" % name)], [
            mv("Ani_monster_wobble", 48, True, {"germ": [k(0), k(12, rotation=8, scale=(1.06, 0.95)), k(24),
                                                          k(36, rotation=-8, scale=(0.95, 1.06)), k(48)]})]))
        table.add(GERM_ANI[scene], file, aname, "Ani_monster_wobble")
    return {"sheets": ["Ani/ailments.plist"], "armatures": arms}


# ---- shared animations and their pictures -----------------------------------------------------

ROUND_FONT = "Comfortaa"  # assets/Fonts/Comfortaa-Bold.ttf, the labels' font too


def text(x, y, s, size, fill, sw=8, anchor="middle", font="DejaVu Sans"):
    return ('<text x="%g" y="%g" font-family="%s" font-weight="bold" font-size="%g" '
            'text-anchor="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" '
            'paint-order="stroke">%s</text>' % (x, y, font, size, anchor, fill, OUT, sw, s))


def title_word():
    cols = [PAL["coral"], PAL["orange"], PAL["yellow"], PAL["green"], PAL["blue"], PAL["lilac"], PAL["pink"]]
    spans = "".join('<tspan fill="%s" dy="%d">%s</tspan>' % (c, 8 if i % 2 else -8, ch)
                    for i, (ch, c) in enumerate(zip("Pomerle", cols)))
    return ('<text x="240" y="118" font-family="%s" font-weight="bold" font-size="92" '
            'letter-spacing="2" text-anchor="middle" stroke="%s" stroke-width="12" stroke-linejoin="round" '
            'paint-order="stroke">%s</text>' % (ROUND_FONT, OUT, spans))


def logo_heart():
    return heart(60, 58, 44, PAL["coral"]) + rect(50, 32, 20, 52, PAL["white"], r=5, sw=0) + \
        rect(34, 48, 52, 20, PAL["white"], r=5, sw=0) + shine(36, 36, 10, 5, -30, 0.5)


def write_art(wr):
    a = "anims"
    wr.art(a, "logo_title.png", 480, 170, title_word())
    wr.art(a, "logo_heart.png", 120, 120, group(logo_heart(), "translate(60 60) scale(0.78) translate(-60 -60)"))
    home_pictures(wr)
    wr.art(a, "logo_sub.png", 360, 60, text(180, 44, "little doctor", 40, PAL["white"], 8, font=ROUND_FONT))
    for i, col in enumerate([PAL["coral"], PAL["yellow"], PAL["blue"], PAL["green"], PAL["lilac"], PAL["pink"]]):
        wr.art(a, "ani_confetti_%d.png" % i, 40, 40,
               star(20, 20, 16, col, 3) if i % 2 == 0 else circle(20, 20, 12, col, 3))
    wr.art(a, "ani_balloon.png", 100, 220, ellipse(50, 56, 40, 48, PAL["sky"]) + path("M44 104 L56 104 L50 112 Z", PAL["sky"], 3)
           + path("M50 112 Q40 150 54 180 Q62 200 50 216", sw=3) + shine(36, 38, 9, 14, 20, 0.5))
    wr.art(a, "ani_balloon2.png", 100, 220, ellipse(50, 56, 40, 48, PAL["pink"]) + path("M44 104 L56 104 L50 112 Z", PAL["pink"], 3)
           + path("M50 112 Q60 150 46 180 Q40 200 50 216", sw=3) + shine(36, 38, 9, 14, 20, 0.5))
    wr.art(a, "ani_balloon3.png", 100, 220, ellipse(50, 56, 40, 48, PAL["butter"]) + path("M44 104 L56 104 L50 112 Z", PAL["butter"], 3)
           + path("M50 112 Q42 160 50 216", sw=3) + shine(36, 38, 9, 14, 20, 0.5))
    bear = (circle(50, 40, 20, PAL["brown"]) + circle(150, 40, 20, PAL["brown"]) + circle(50, 40, 9, "#e4c3a4", 0)
            + circle(150, 40, 9, "#e4c3a4", 0) + ellipse(100, 170, 62, 70, PAL["brown"]) + circle(100, 90, 60, PAL["brown"])
            + ellipse(100, 108, 26, 20, "#e4c3a4", 4) + face_dots(100, 92, 1.4) + ellipse(100, 180, 34, 40, "#e4c3a4", 0)
            + ellipse(64, 232, 24, 16, PAL["brown"]) + ellipse(136, 232, 24, 16, PAL["brown"])
            + path("M70 150 Q100 190 130 150", sw=5, stroke=PAL["blue"]) + circle(100, 192, 9, PAL["metal"], 4))
    wr.art(a, "ani_bear.png", 130, 162, group(bear, "scale(0.65)"))
    wr.art(a, "ani_bear_arm.png", 40, 78, group(ellipse(30, 60, 20, 44, PAL["brown"]) + ellipse(30, 96, 14, 12, "#e4c3a4", 0),
                                                 "scale(0.65)"))
    for col, name in ((PAL["green"], "green"), (PAL["yellow"], "yellow"), (PAL["coral"], "red")):
        wr.art(a, "ani_door_%s.png" % name, 220, 320, rect(10, 10, 200, 300, col, r=40) + rect(34, 40, 152, 110, "#ffffff", r=26, sw=4, opacity=0.6)
               + circle(170, 190, 12, PAL["white"], 4) + rect(34, 176, 152, 110, "none", r=26, sw=4))
        wr.art(a, "ani_bulb_%s.png" % name, 70, 70, circle(35, 35, 24, col) + shine(28, 28, 7, 4, -30, 0.6))
    wr.art(a, "ani_door_light.png", 240, 340, rect(0, 0, 240, 340, "#fff3c4", r=44, sw=0, opacity=0.9))
    wr.art(a, "ani_clock_face.png", 180, 200, circle(56, 34, 22, PAL["butter"]) + circle(124, 34, 22, PAL["butter"])
           + circle(90, 110, 78, PAL["white"]) + circle(90, 110, 64, "#fff6e6", 0) + circle(90, 110, 9, PAL["coral"], 4)
           + circle(90, 48, 5, OUT, 0) + circle(152, 110, 5, OUT, 0) + circle(90, 172, 5, OUT, 0) + circle(28, 110, 5, OUT, 0)
           + path("M50 186 L40 198 M130 186 L140 198", sw=6))
    wr.art(a, "ani_clock_hand.png", 20, 100, rect(6, 4, 8, 50, PAL["coral"], r=4, sw=3))
    wr.art(a, "ani_sparkle.png", 60, 60, star(30, 30, 26, PAL["yellow"], 4))
    wr.art(a, "ani_heart.png", 60, 60, heart(30, 30, 20, PAL["coral"], 4))
    wr.art(a, "ani_ring.png", 160, 160, circle(80, 80, 66, "none", 10, stroke=PAL["yellow"]) + circle(80, 80, 66, "none", 4, stroke=PAL["white"]))
    wr.art(a, "ani_soft_glow.png", 200, 200, circle(100, 100, 90, "#fff3c4", 0, opacity=0.8) + circle(100, 100, 60, "#ffffff", 0, opacity=0.6))
    wr.art(a, "ani_arrow_up.png", 80, 80, poly([(40, 10), (72, 44), (52, 44), (52, 70), (28, 70), (28, 44), (8, 44)], PAL["yellow"]))
    wr.art(a, "ani_arrow_down.png", 80, 80, poly([(40, 70), (72, 36), (52, 36), (52, 10), (28, 10), (28, 36), (8, 36)], PAL["yellow"]))
    wr.art(a, "ani_lock.png", 100, 120, rect(14, 50, 72, 62, PAL["yellow"], r=18) + circle(50, 78, 9, OUT, 0) + rect(46, 80, 8, 18, OUT, r=3, sw=0))
    wr.art(a, "ani_lock_shackle.png", 100, 120, path("M28 56 L28 36 Q28 12 50 12 Q72 12 72 36 L72 56", sw=16) +
           path("M28 56 L28 36 Q28 12 50 12 Q72 12 72 36 L72 56", sw=8, stroke=PAL["metal"]))
    rays = ""
    for i in range(12):
        rays += group(path("M150 150 L140 10 L160 10 Z", "#fff3c4", 0, opacity=0.85), "rotate(%d 150 150)" % (i * 30))
    wr.art(a, "ani_rays.png", 300, 300, rays)
    wr.art(a, "ani_bigstar.png", 160, 160, star(80, 84, 70, PAL["yellow"]) + face_dots(80, 92, 1.3) + shine(56, 50, 12, 6, -30, 0.5))
    wr.art(a, "ani_start_btn.png", 260, 120, start_button())
    # the star that flies to the star board, and the words of the unlock cards
    wr.art(a, "finishStar.png", 100, 100, star(50, 52, 44, PAL["yellow"]) + shine(36, 30, 8, 4, -30, 0.5))
    for name, words in (("wenzi_bingren.png", "A new friend!"), ("wenzi_2lou.png", "Floor 2 is open!"),
                        ("wenzi_3lou.png", "Floor 3 is open!")):
        wr.art(a, name, 440, 80, text(220, 58, words, 46, PAL["coral"], 9))
    for name, floor, col in (("keshi_2lou.png", "2", PAL["yellow"]), ("keshi_3lou.png", "3", PAL["coral"])):
        wr.art(a, name, 240, 300, rect(40, 40, 160, 240, col, r=36) + rect(62, 70, 116, 84, "#ffffff", r=22, sw=4, opacity=0.6)
               + circle(170, 190, 10, PAL["white"], 4) + circle(120, 24, 26, PAL["white"]) + text(120, 38, floor, 36, PAL["blue"], 6))


def home_pictures(wr):
    """The round and upright things of the home screen, drawn apart from its stretchable sky."""
    a = "anims"
    rays = "".join(group(rect(-5, -74, 10, 22, "#ffe38a", r=5, sw=0), "rotate(%d)" % (i * 45)) for i in range(8))
    wr.art(a, "home_sun.png", 160, 160, group(rays + circle(0, 0, 46, "#fff1b3", 0) + circle(0, 0, 40, "#ffe58a", 0)
                                              + face_dots(0, 4, 1.2) + shine(-16, -18, 10, 6, -30, 0.6), "translate(80 80)"))
    cloud = (ellipse(0, 0, 60, 26, PAL["white"], 0) + circle(-26, -14, 26, PAL["white"], 0)
             + circle(16, -22, 32, PAL["white"], 0) + ellipse(0, 12, 52, 10, "#e6f4fb", 0))
    wr.art(a, "home_cloud.png", 140, 90, group(cloud, "translate(70 56)", 0.95))
    hospital = (rect(0, 50, 180, 200, PAL["white"], r=18, sw=4) + rect(52, 0, 76, 60, PAL["white"], r=12, sw=4)
                + rect(82, 10, 16, 40, PAL["coral"], r=4, sw=0) + rect(70, 22, 40, 16, PAL["coral"], r=4, sw=0)
                + rect(22, 90, 48, 44, PAL["sky"], r=10, sw=3) + rect(22, 160, 48, 44, PAL["sky"], r=10, sw=3)
                + rect(112, 90, 48, 44, PAL["sky"], r=10, sw=3) + rect(112, 160, 48, 44, PAL["sky"], r=10, sw=3)
                + rect(70, 180, 40, 70, PAL["butter"], r=12, sw=3) + rect(0, 232, 180, 18, "#f2e6da", r=6, sw=4)
                + heart(90, 116, 10, PAL["coral"], 3))
    wr.art(a, "home_hospital.png", 150, 230, group(hospital, "translate(8 10) scale(0.74)"))


def start_button():
    return (rect(6, 6, 248, 108, PAL["green"], r=54) + rect(20, 16, 220, 40, "#b8ecc9", r=20, sw=0, opacity=0.7)
            + poly([(104, 34), (104, 86), (150, 60)], PAL["white"], 5))


def shared(table):
    file = "Ani/shared.json"
    A = []

    def add(aid, armname, mname):
        table.add(aid, file, armname, mname)

    conf = [bone("c%d" % i, "ani_confetti_%d.png" % i, z=2) for i in range(6)]
    spread = [(-140, 90), (140, 100), (-110, -80), (120, -90), (0, 150), (0, -140)]
    bb = {"button": [k(0), k(12, scale=1.25), k(30, scale=1.4, opacity=0)]}
    for i, (dx, dy) in enumerate(spread):
        bb["c%d" % i] = [k(0, opacity=0, scale=0.3), k(8, opacity=255), k(40, position=(dx, dy), rotation=180, scale=1.2),
                         k(54, position=(dx * 1.1, dy * 1.1 - 30), opacity=0)]
    A.append(arm("Home_start", [bone("button", "ani_start_btn.png")] + conf, [mv("Ani_start", 54, False, bb)]))
    add(300, "Home_start", "Ani_start")

    # The title sits below the band the code scatters its star sparkles in (from 0.78 of the screen's
    # height up), so the stars twinkle above the letters and never over them; the heart-cross
    # stands clear of the last letter.
    # These armatures get a box centred on their origin, so that the bone positions below are where
    # the pictures go relative to the place the code puts the armature at (without one, the box
    # would follow the pictures and the armature would centre them again).
    here = (-320, -480, 640, 960)
    tx, ty = -12, -110
    logo_bones = [bone("title", "logo_title.png", pos=(tx, ty)), bone("heart", "logo_heart.png", pos=(tx + 238, ty + 52), z=1),
                  bone("sub", "logo_sub.png", pos=(tx, ty - 88), z=1)]
    A.append(arm("Home_logo", logo_bones, [mv("Ani_logo", 70, False, {
        "title": [k(0, position=(0, 320), opacity=0), k(10, position=(0, 200)), k(30, position=(0, -24)),
                  k(42, position=(0, 10)), k(52, position=(0, 0))],
        "heart": [k(0, scale=0.01), k(40, scale=0.01), k(56, scale=1.25), k(66, scale=1.0)],
        "sub": [k(0, opacity=0), k(46, opacity=0), k(64, opacity=255)]})], here))
    add(301, "Home_logo", "Ani_logo")
    A.append(arm("Home_logo_loop", logo_bones, [mv("Ani_logo_loop", 160, True, {
        "title": [k(0), k(40, rotation=-2), k(120, rotation=2), k(160)],
        "heart": [k(0), k(20, scale=1.12), k(40), k(60, scale=1.12), k(80), k(160)]})], here))
    add(302, "Home_logo_loop", "Ani_logo_loop")

    # Left of the start button (the code puts this at a fixed 250, 480 design units, and the start
    # button climbs with the screen's height): three balloons in a tight bunch that stay left of
    # the button on every screen, and the little hospital on the hill.
    bx, by = -136, -10
    A.append(arm("Home_balloon", [bone("hospital", "home_hospital.png", pos=(316, -220), z=-1, scale=0.8),
                                   bone("b1", "ani_balloon.png", pos=(bx, by), scale=0.8),
                                   bone("b2", "ani_balloon2.png", pos=(bx + 42, by - 18), z=1, scale=0.8),
                                   bone("b3", "ani_balloon3.png", pos=(bx - 40, by - 28), z=2, scale=0.8)],
                 [mv("Ani_balloon", 240, True, {"b1": [k(0), k(120, position=(0, 14), rotation=4), k(240)],
                                                "b2": [k(0), k(120, position=(0, -12), rotation=-5), k(240)],
                                                "b3": [k(0, position=(0, 8)), k(120, rotation=3), k(240, position=(0, 8))]})], here))
    add(314, "Home_balloon", "Ani_balloon")
    # The bear waves beside the hospital, its paw raised away from its face; the sun and a cloud
    # ride along (this armature hangs from the top right), so they stay round on any screen.
    ox, oy = -30, -232
    A.append(arm("Home_bear", [bone("sun", "home_sun.png", pos=(-474, 200), z=-2),
                               bone("cloud2", "home_cloud.png", pos=(-60, 220), z=-1, scale=0.6),
                               bone("bear", "ani_bear.png", pos=(ox, oy)),
                               bone("arm", "ani_bear_arm.png", pos=(ox - 30, oy - 22), z=1, displayAnchor=[0.5, 0.88])],
                 [mv("Ani_bear", 120, True, {"arm": [k(0), k(20, rotation=140), k(35, rotation=118),
                                                      k(50, rotation=140), k(65, rotation=118), k(85), k(120)],
                                              "bear": [k(0), k(60, scale=(1.02, 0.98)), k(120)],
                                              "sun": [k(0), k(60, scale=1.06, rotation=6), k(120)],
                                              "cloud2": [k(0), k(60, position=(-10, 0)), k(120)]})], here))
    add(315, "Home_bear", "Ani_bear")

    door_bones = [bone("light", "ani_door_light.png", opacity=0), bone("door", "ani_door_green.png", z=1)]

    def door(mname, col):
        return mv(mname, 64, False, {
            "door": [k(0, display="ani_door_%s.png" % col), k(36, scale=(0.15, 1), position=(-90, 0)),
                     k(64, scale=(0.15, 1), position=(-90, 0), opacity=0)],
            "light": [k(0, opacity=0), k(30, opacity=255), k(64, opacity=255, scale=1.2)]})
    A.append(arm("Door_open", door_bones, [door("Ani_greendoor_open", "green"), door("Ani_yellowdoor_open", "yellow"),
                                            door("Ani_reddoor_open", "red")]))
    add(304, "Door_open", "Ani_greendoor_open")
    add(303, "Door_open", "Ani_yellowdoor_open")
    add(305, "Door_open", "Ani_reddoor_open")

    def bulb(mname, col):
        return mv(mname, 90, True, {"bulb": [k(0, display="ani_bulb_%s.png" % col, scale=0.9, opacity=200),
                                              k(45, scale=1.1), k(90, scale=0.9, opacity=200)]})
    A.append(arm("Door_light", [bone("bulb", "ani_bulb_green.png")],
                 [bulb("Ani_door_green", "green"), bulb("Ani_door_yellow", "yellow"), bulb("Ani_door_red", "red")]))
    add(316, "Door_light", "Ani_door_green")
    add(317, "Door_light", "Ani_door_yellow")
    add(318, "Door_light", "Ani_door_red")

    A.append(arm("Clock", [bone("face", "ani_clock_face.png"),
                           bone("hand", "ani_clock_hand.png", "face", (0, -10), 1, displayAnchor=[0.5, 0.1])],
                 [mv("Ani_time", 330, False, {
                     "hand": [k(0), k(100, rotation=120), k(200, rotation=240), k(300, rotation=360)],
                     "face": [k(0, scale=0.01), k(12, scale=1.1), k(20), k(300), k(306, rotation=-8), k(312, rotation=8),
                              k(318, rotation=-8), k(324, rotation=8), k(330)]},
                     [{"frame": 300, "name": "time", "bone": "face"}])]))
    add(306, "Clock", "Ani_time")

    A.append(arm("Complete_cheer", [bone("b1", "ani_balloon.png", pos=(-220, 120)), bone("b2", "ani_balloon2.png", pos=(220, 140)),
                                     bone("b3", "ani_balloon3.png", pos=(-180, -60)), bone("b4", "ani_balloon.png", pos=(200, -40))],
                 [mv("Ani_cheer", 180, True, {"b1": [k(0), k(90, position=(0, 16)), k(180)], "b2": [k(0), k(90, position=(0, -14)), k(180)],
                                               "b3": [k(0, position=(0, 10)), k(90), k(180, position=(0, 10))],
                                               "b4": [k(0), k(90, position=(0, 12), rotation=4), k(180)]})]))
    add(307, "Complete_cheer", "Ani_cheer")

    A.append(arm("Deco_sparkle", [bone("s1", "ani_sparkle.png"), bone("s2", "ani_sparkle.png", pos=(40, 30), scale=0.6)],
                 [mv("Ani_sparkle", 90, True, {"s1": [k(0, scale=0.6, opacity=120), k(45, scale=1.1, rotation=30), k(90, scale=0.6, opacity=120)],
                                               "s2": [k(0, scale=1.0), k(45, scale=0.5, opacity=120), k(90, scale=1.0)]})]))
    add(308, "Deco_sparkle", "Ani_sparkle")
    A.append(arm("Draw_hint", [bone("glow", "ani_soft_glow.png")],
                 [mv("Ani_draw_hint", 80, True, {"glow": [k(0, scale=0.9, opacity=150), k(40, scale=1.08), k(80, scale=0.9, opacity=150)]})]))
    add(309, "Draw_hint", "Ani_draw_hint")
    hb = {}
    for i, x in enumerate((-40, 0, 40)):
        hb["h%d" % i] = [k(0, opacity=0, position=(x, -20), scale=0.5), k(20 + i * 10, opacity=255),
                         k(100, position=(x * 1.4, 90), opacity=0, scale=1.0)]
    A.append(arm("Deco_hearts", [bone("h%d" % i, "ani_heart.png") for i in range(3)], [mv("Ani_hearts", 100, True, hb)]))
    add(310, "Deco_hearts", "Ani_hearts")
    ring_move = {"ring": [k(0, scale=0.6, opacity=255), k(50, scale=1.15, opacity=0), k(60, scale=0.6, opacity=0)]}
    A.append(arm("Line_hint", [bone("ring", "ani_ring.png")], [mv("Ani_line_hint", 60, True, ring_move)]))
    add(311, "Line_hint", "Ani_line_hint")
    A.append(arm("Floor_up", [bone("arrow", "ani_arrow_up.png")], [mv("Ani_up", 60, True, {"arrow": [k(0), k(30, position=(0, 12)), k(60)]})]))
    A.append(arm("Floor_down", [bone("arrow", "ani_arrow_down.png")], [mv("Ani_down", 60, True, {"arrow": [k(0), k(30, position=(0, -12)), k(60)]})]))
    add(312, "Floor_up", "Ani_up")
    add(313, "Floor_down", "Ani_down")
    A.append(arm("Lock_shake", [bone("lock", "ani_lock.png", z=1), bone("shackle", "ani_lock_shackle.png")],
                 [mv("Ani_lock_shake", 40, False, {"lock": [k(0), k(8, rotation=-12), k(16, rotation=12), k(24, rotation=-8), k(32, rotation=6), k(40)],
                                                   "shackle": [k(0), k(8, rotation=-12), k(16, rotation=12), k(24, rotation=-8), k(32, rotation=6), k(40)]})]))
    add(319, "Lock_shake", "Ani_lock_shake")
    A.append(arm("Lock_open", [bone("lock", "ani_lock.png", z=1), bone("shackle", "ani_lock_shackle.png"),
                               bone("s", "ani_sparkle.png", z=2, opacity=0)],
                 [mv("Ani_lock_open", 70, False, {"shackle": [k(0), k(16, position=(0, 22)), k(28, position=(10, 26), rotation=30), k(50), k(70, opacity=0, position=(10, 26), rotation=30)],
                                                  "lock": [k(0), k(20, scale=1.1), k(50), k(70, opacity=0, scale=1.3)],
                                                  "s": [k(0, opacity=0), k(24, opacity=0, scale=0.3), k(40, opacity=255, scale=1.4, rotation=60), k(70, opacity=0, scale=0.6)]})]))
    add(320, "Lock_open", "Ani_lock_open")
    A.append(arm("Unlock_glow", [bone("rays", "ani_rays.png"), bone("s1", "ani_sparkle.png", pos=(-110, 80), z=1),
                                 bone("s2", "ani_sparkle.png", pos=(110, -70), z=1)],
                 [mv("Ani_unlock_glow", 240, True, {"rays": [k(0, opacity=200), k(120, rotation=60, opacity=255), k(240, rotation=120, opacity=200)],
                                                    "s1": [k(0, scale=0.6), k(60, scale=1.1), k(120, scale=0.6), k(240, scale=0.6)],
                                                    "s2": [k(0, scale=1.1), k(60, scale=0.6), k(120, scale=1.1), k(240, scale=1.1)]})]))
    add(321, "Unlock_glow", "Ani_unlock_glow")
    A.append(arm("Finish_star", [bone("rays", "ani_rays.png", opacity=0), bone("star", "ani_bigstar.png", z=1)],
                 [mv("Ani_finish_star", 72, False, {"star": [k(0, scale=0.01), k(24, scale=1.4, rotation=20), k(36, scale=1.1), k(60, scale=1.2), k(72, scale=1.0)],
                                                    "rays": [k(0, opacity=0, scale=0.4), k(24, opacity=255, scale=1.0), k(72, opacity=120, rotation=45, scale=1.2)]})]))
    add(322, "Finish_star", "Ani_finish_star")
    A.append(arm("Hint_ring", [bone("ring", "ani_ring.png")], [mv("Ani_hint_ring", 60, True, ring_move)]))
    add(323, "Hint_ring", "Ani_hint_ring")
    return {"sheets": ["Ani/anims.plist"], "armatures": A}


def loading():
    # The screen adds it at 0.28 of the height and its own row of progress dots below the bear; the
    # title floats above.
    bones = [bone("title", "load_title.png", pos=(0, 430), z=3), bone("balloon", "load_balloon.png", pos=(60, 110)),
             bone("bear", "load_bear.png", z=1)]
    bb = {"bear": [k(0), k(15, position=(0, 24), scale=(0.97, 1.03)), k(30, scale=(1.04, 0.96)), k(45, position=(0, 12)), k(60)],
          "balloon": [k(0), k(30, position=(0, 14), rotation=5), k(60)],
          "title": [k(0), k(30, position=(0, 8)), k(60)]}
    return {"sheets": ["Ani/background.plist"],
            "armatures": [arm("GameAnimation", bones, [mv("Ani_load", 60, True, bb)], (-320, -480, 640, 960))]}


def write_loading_art(wr):
    b = "background"
    wr.art(b, "load_bear.png", 200, 250, group(
        circle(50, 40, 20, PAL["brown"]) + circle(150, 40, 20, PAL["brown"]) + ellipse(100, 170, 62, 70, PAL["brown"])
        + circle(100, 90, 60, PAL["brown"]) + ellipse(100, 108, 26, 20, "#e4c3a4", 4) + face_dots(100, 92, 1.4)
        + ellipse(100, 180, 34, 40, "#e4c3a4", 0) + ellipse(64, 232, 24, 16, PAL["brown"]) + ellipse(136, 232, 24, 16, PAL["brown"])
        + heart(100, 176, 14, PAL["coral"], 4)))
    wr.art(b, "load_balloon.png", 100, 220, ellipse(50, 56, 40, 48, PAL["coral"]) + path("M50 104 Q40 150 54 180 Q62 200 50 216", sw=3)
           + heart(50, 56, 14, PAL["white"], 0) + shine(34, 36, 8, 13, 20, 0.5))
    wr.art(b, "load_title.png", 500, 220, group(title_word(), "translate(10 0)")
           + text(250, 200, "getting ready...", 34, PAL["white"], 8, font=ROUND_FONT))
    wr.art(b, "load_dot.png", 36, 36, circle(18, 18, 12, PAL["white"], 4))
    wr.art(b, "load_dot_full.png", 36, 36, circle(18, 18, 12, PAL["coral"], 4) + shine(14, 13, 4, 2.5, -30, 0.6))


def write_all(root, wr):
    table = AniTable()
    write_json(root, "Ani/props.json", tools(table))
    write_json(root, "Ani/roles.json", patients(table))
    write_json(root, "Ani/ailments.json", ailment_arms(table))
    write_json(root, "Ani/shared.json", shared(table))
    write_json(root, "Ani/GameAnimation.json", loading())
    write_art(wr)
    write_loading_art(wr)
    return table
