"""Content tables: tools, patients, ailments and animation IDs.

Everything the configuration files say is derived from these tables, so a tool's picture, its
armature, its sounds and the ailments it treats are declared in one place.
"""
import roles

# Sound ids (see the sound table of the game).
S = dict(button=1, yaoshui=3, yangqi=4, huasa=5, jiguang=6, yaogao=7, xintiao=8, shabu=9,
         jiandao=10, mianhua=11, dianji=12, niezi=13, jixie=14, didi=15, zhenguan=16, xueyayi=17,
         heyao=18, chanzi=19, chuzi=20, wangnengqi=21, tiwenji=22, xindiantu=23, diguan=39,
         zhushe=46, chouqu=47, guangzhao=50, gutou=54)

MACHINES = (22, 23, 24, 25, 26, 37)

# id: key, canvas size, hit style, process, sounds (touch, hit, trigger), role expression on pick-up,
#     scene of its ailments (first department that uses it), trigger rect, config offset.
# Hit styles pick the working animation written by anim.py.
TOOLS = {
    0: dict(key="niezi", hit="pinch", process=0, sound=(-1, S["niezi"], S["niezi"]), scene=-1),
    1: dict(key="niezi_gu", hit="pinch", process=0, sound=(-1, S["niezi"], S["niezi"]), scene=2),
    2: dict(key="haimian", hit="rub", process=9, sound=(-1, S["huasa"], -1), scene=-1, wide=True),
    3: dict(key="yaogao", hit="dab", process=4, sound=(-1, S["yaogao"], -1), scene=-1),
    4: dict(key="bingdai", hit="press", process=1, sound=(-1, S["mianhua"], -1), scene=-1, wide=True),
    5: dict(key="chuangketie", hit="none", process=5, sound=(-1, -1, -1), scene=-1),
    6: dict(key="zhenji", hit="poke", process=2, sound=(-1, S["zhushe"], -1), scene=-1, face=4),
    7: dict(key="zhusheqi", hit="poke", process=2, sound=(-1, S["zhushe"], -1), scene=3, face=4),
    8: dict(key="zhusheqi_heart", hit="poke", process=2, sound=(-1, S["zhushe"], -1), scene=6),
    9: dict(key="penqiang", hit="spray", process=11, sound=(-1, S["huasa"], -1), scene=0, wide=True),
    10: dict(key="jiguang", hit="buzz", process=2, sound=(S["jiguang"], -1, -1), scene=0, wide=True),
    11: dict(key="jiguang_brain", hit="buzz", process=2, sound=(S["jiguang"], -1, -1), scene=8, wide=True),
    12: dict(key="chouquqi", hit="pump", process=1, sound=(-1, S["chouqu"], -1), scene=0),
    13: dict(key="chouquqi_lung", hit="pump", process=1, sound=(-1, S["chouqu"], -1), scene=4),
    14: dict(key="chouquqi_brain", hit="pump", process=1, sound=(-1, S["chouqu"], -1), scene=8),
    15: dict(key="jieguqi", hit="press", process=14, sound=(-1, S["jixie"], -1), scene=2),
    16: dict(key="shigao", hit="cast", process=19, sound=(-1, S["shabu"], -1), scene=-1, wide=True),
    17: dict(key="xueyayi", hit="squeeze", process=17, sound=(-1, S["xueyayi"], -1), scene=3, wide=True),
    18: dict(key="tiwenji", hit="wait", process=19, sound=(-1, S["tiwenji"], -1), scene=3,
             event="tiwenstop"),
    19: dict(key="tingzhenqi", hit="wait", process=19, sound=(-1, S["xintiao"], -1), scene=3,
             event="w_stop", face=2),
    20: dict(key="nianmopian", hit="press", process=16, sound=(-1, S["mianhua"], -1), scene=4, wide=True),
    21: dict(key="jishuiqi", hit="slurp", process=12, sound=(S["diguan"], -1, -1), scene=8, wide=True),
    22: dict(key="pinjieyi", hit="machine", process=3, sound=(S["wangnengqi"], -1, -1), scene=-1),
    23: dict(key="xiufuyi", hit="machine", process=3, sound=(S["wangnengqi"], -1, -1), scene=3),
    24: dict(key="xianweijing", hit="machine", process=3, sound=(S["didi"], -1, -1), scene=-1),
    25: dict(key="xguangyi", hit="machine", process=3, sound=(S["didi"], -1, -1), scene=-1),
    26: dict(key="naosaomiao", hit="machine", process=3, sound=(S["xindiantu"], -1, -1), scene=7),
    27: dict(key="jiandao", hit="snip", process=15, sound=(-1, S["jiandao"], -1), scene=7),
    28: dict(key="xiaodupen", hit="spray", process=18, sound=(-1, S["yaoshui"], -1), scene=7, wide=True),
    29: dict(key="zhiliaodeng", hit="shine", process=19, sound=(-1, S["guangzhao"], -1), scene=7,
             wide=True, face=2),
    30: dict(key="bengdai", hit="roll", process=6, sound=(-1, S["shabu"], -1), scene=7, wide=True),
    31: dict(key="yaogao_xibao", hit="dab", process=4, sound=(-1, S["yaogao"], -1), scene=0),
    32: dict(key="yaogao_heart", hit="dab", process=13, sound=(-1, S["yaogao"], -1), scene=6),
    33: dict(key="penqiang_lung", hit="spray", process=11, sound=(-1, S["huasa"], -1), scene=4, wide=True),
    34: dict(key="jiguang_lung", hit="buzz", process=2, sound=(S["jiguang"], -1, -1), scene=4, wide=True),
    35: dict(key="yaogao_lung", hit="dab", process=4, sound=(-1, S["yaogao"], -1), scene=4),
    36: dict(key="penqiang_brain", hit="spray", process=11, sound=(-1, S["huasa"], -1), scene=8, wide=True),
    37: dict(key="xianweijing_heart", hit="machine", process=3, sound=(S["didi"], -1, -1), scene=3),
}

TOOL_SIZE = 120      # tray and inside-view tools: big enough for a small finger
MACHINE_SIZE = 200


def tool_size(tid):
    return MACHINE_SIZE if tid in MACHINES else TOOL_SIZE


def tool_ani_ids(tid):
    """Animation IDs of a tool: touch, trigger, hit, release (0 = none)."""
    base = 1000 + 10 * tid
    if tid in MACHINES:
        return [base, 0, 0, base + 3]
    if tid == 5:
        return [base, base + 1, 0, base + 3]
    if tid == 16:
        return [base, base + 1, 63, 64]
    return [base, base + 1, base + 2, base + 3]


def tool_trigger(tid):
    """Working rectangle (x, y, w, h) from the picture's lower-left corner, and where the tool
    settles relative to the ailment so that its working end covers it."""
    n = tool_size(tid)
    if tid in MACHINES:
        return (n * 0.25, n * 0.25, n * 0.5, n * 0.5), (0, 0)
    if TOOLS[tid].get("wide"):
        return (0, 0, 80, 80), (25, 25)
    return (0, 0, 50, 50), (35, 35)


# Patients. key: prefix of the saved progress keys and of every picture of the role.
ROLES = [
    dict(key="boy", bone="arm", skin="#f6d2b4", hair="#8a5a3c", shirt="#6cb4ee", pants="#3f6fb5",
         style="boy"),
    dict(key="girl", bone="leg", skin="#f8d7c0", hair="#e98a4a", shirt="#f49ac1", pants="#f49ac1",
         style="girl"),
    dict(key="waiter", bone="arm", skin="#e2b08a", hair="#3b2a2a", shirt="#3d5a8f", pants="#3d5a8f",
         style="attendant"),
    dict(key="negro", bone="arm", skin="#8d5a3b", hair="#2b1d19", shirt="#71c48f", pants="#4a6fa8",
         style="curly"),
    dict(key="man", bone="leg", skin="#d9a777", hair="#3a2b22", shirt="#f4f1ea", pants="#8d96a5",
         style="beard"),
    dict(key="woman", bone="arm", skin="#a86f4c", hair="#231a1a", shirt="#b79de0", pants="#8a6cc4",
         style="braid"),
]

EXPRESSIONS = [("Ani_normal", True), ("Ani_closeeyes", False), ("Ani_happy", False),
               ("Ani_hurt", False), ("Ani_wow", False)]

X_RAY_TRAY = [6, 0, 2, 3, 5, 4]
NEIKE_TRAY = [18, 19, 17, 7]
HECI_TRAY = [27, 28, 30]


def role_ani_id(r, e):
    return 200 + 10 * r + e


# Ailment animations.
GLOW_ANI = 510
GERM_ANI = {0: 511, 4: 512, 8: 513}
GLOW_TOOLS = (7, 8, 16, 17, 18, 22, 23, 24, 25, 26, 29, 37)
GERM_TOOLS = (9, 33, 36)

# Ailments: scene -> list of (tool, picture, pos, DoneNum, Flag, Visible, Zorder).
# Positions on the patient are in the patient's space (origin at the canvas centre, y up);
# inside views and the X-ray bone measure from their background's centre.
# Where the break is, and so where the plaster goes. The plaster pose of the X-ray set-up tilts the
# cast by +23 degrees (roles 0, 3: the arm on the screen's left), by -23 mirrored (roles 2, 5: the
# right arm) and keeps it upright for the legs (role 1 left, role 4 right).
BREAK_PLACE = {"boy": (-108, -12), "girl": (-49, -150), "waiter": (108, -12), "negro": (-108, -12),
               "man": (49, -150), "woman": (108, -12)}


HEAD_BOTTOM = 110  # patient space: a child's chin is at 95


def _break_place(role):
    return BREAK_PLACE[role["key"]]


def ailments(role):
    brk = _break_place(role)
    a = {}
    a[-1] = [
        (6, "ail_dot.png", (-45, -190), 1, 0, 1, 5),
        (0, "ail_splinter.png", (-45, -215), 1, 0, 1, 6),
        (0, "ail_splinter.png", (140, -100), 1, 1, 1, 6),
        (0, "ail_splinter.png", (-140, -100), 1, 2, 1, 6),
        (2, "wugou_10a.png", (48, -232), 3, 0, 1, 6),
        (2, "wugou_10b.png", (-118, -12), 3, 1, 1, 6),
        (2, "wugou_10c.png", (58, 160), 3, 2, 1, 6),
        (3, "ail_scrape.png", (48, -232), 5, 0, 1, 5),
        (3, "ail_scrape.png", (-118, -12), 5, 0, 1, 5),
        (5, "ail_cut.png", (-128, -58), 1, 0, 1, 5),
        (5, "ail_cut.png", (52, -285), 1, 0, 1, 5),
        (4, "ail_bump.png", (-35, 262), 3, 0, 1, 5),
        (16, "ail_sore.png", brk, 1, 0, 0, 4),
        (24, "ail_glow.png", (140, -100), -1, 0, 0, 3),
        (22, "ail_glow.png", brk, -1, 0, 0, 3),
        (25, "ail_glow.png", brk, -1, 0, 0, 3),
    ]
    a[2] = [
        (1, "ail_bonechip.png", (-46, 28), 1, 0, 1, 6),
        (1, "ail_bonechip.png", (44, -30), 1, 2, 1, 6),
        (15, "ail_bone_fixed.png", (0, 0), 1, 0, 0, 5),
    ]
    a[3] = [
        (18, "ail_fever.png", (0, 255), 1, 0, 1, 5),
        (19, "ail_heartmark.png", (-35, 40), 1, 0, 1, 5),
        (17, "ail_armband.png", (-112, 20), 3, 0, 1, 5),
        (7, "ail_dot.png", (112, 10), 1, 0, 1, 5),
        (24, "ail_glow.png", (25, 20), -1, 0, 0, 3),
        (23, "ail_glow.png", (-130, -60), -1, 0, 0, 3),
        (37, "ail_glow.png", (-30, 40), -1, 0, 0, 3),
    ]
    a[7] = [
        (30, "Ani_prop_shabu_up01.png", (0, 262), 1, 0, 1, 6),
        (27, "ail_snip.png", (-72, 250), 1, 0, 1, 7),
        (27, "ail_snip.png", (0, 296), 1, 1, 1, 7),
        (27, "ail_snip.png", (72, 250), 1, 2, 1, 7),
        (28, "ail_scrape.png", (-62, 158), 1, 0, 1, 5),
        (29, "ail_bruise.png", (62, 150), 1, 0, 1, 5),
        (26, "ail_glow.png", (0, 200), -1, 0, 0, 3),
        (22, "ail_glow.png", (0, 180), -1, 0, 0, 3),
        (23, "ail_glow.png", (0, 220), -1, 0, 0, 3),
    ]
    a[0] = [
        (12, "ail_goo.png", (-120, 80), 2, 0, 1, 5),
        (12, "ail_goo.png", (110, -95), 2, 0, 1, 5),
        (9, "ail_germ_cell.png", (-90, -40), 3, 0, 0, 6),
        (9, "ail_germ_cell.png", (40, 60), 3, 1, 0, 6),
        (9, "ail_germ_cell.png", (-30, 110), 3, 2, 0, 6),
        (9, "ail_germ_cell.png", (90, 10), 3, 3, 0, 6),
        (10, "ail_spot.png", (-140, -70), 3, 0, 1, 5),
        (10, "ail_spot.png", (20, -150), 3, 0, 1, 5),
        (10, "ail_spot.png", (140, 110), 3, 0, 1, 5),
        (31, "ail_sorespot.png", (-140, -70), 5, 0, 1, 4),
        (31, "ail_sorespot.png", (140, 110), 5, 0, 1, 4),
    ]
    a[4] = [
        (13, "ail_mucus.png", (-110, 90), 2, 0, 1, 5),
        (13, "ail_mucus.png", (100, 100), 2, 0, 1, 5),
        (33, "ail_germ_lung.png", (-70, 0), 3, 0, 0, 6),
        (33, "ail_germ_lung.png", (60, 30), 3, 1, 0, 6),
        (33, "ail_germ_lung.png", (0, -60), 3, 2, 0, 6),
        (20, "ail_patch.png", (-95, -90), 1, 0, 1, 5),
        (20, "ail_patch.png", (95, -70), 1, 0, 1, 5),
        (34, "ail_spot.png", (-40, 140), 3, 0, 1, 5),
        (34, "ail_spot.png", (60, -140), 3, 0, 1, 5),
        (35, "ail_sorespot.png", (-40, 140), 5, 0, 1, 4),
        (35, "ail_sorespot.png", (60, -140), 5, 0, 1, 4),
    ]
    a[6] = [
        (8, "ail_sleepy.png", (-30, 20), 1, 0, 1, 5),
        (32, "ail_sorespot.png", (45, -45), 4, 0, 1, 5),
    ]
    a[8] = [
        (14, "ail_blob.png", (-120, 60), 2, 0, 1, 5),
        (14, "ail_blob.png", (120, 70), 2, 0, 1, 5),
        (36, "ail_germ_brain.png", (-60, 10), 3, 0, 0, 6),
        (36, "ail_germ_brain.png", (50, 40), 3, 1, 0, 6),
        (36, "ail_germ_brain.png", (10, -50), 3, 3, 0, 6),
        (11, "ail_spot.png", (-60, -110), 3, 0, 1, 5),
        (11, "ail_spot.png", (80, -100), 3, 0, 1, 5),
        (11, "ail_spot.png", (0, 145), 3, 0, 1, 5),
        (21, "ail_puddle.png", (-135, -25), 3, 0, 1, 5),
        (21, "ail_puddle.png", (135, -35), 3, 0, 1, 5),
    ]
    # the places above the neck are the child's; a grown-up's head is smaller and higher
    for scene in (-1, 3, 7):
        a[scene] = [(t, pic, roles.head_point(role, pos) if pos[1] >= HEAD_BOTTOM else pos) + tuple(rest)
                    for (t, pic, pos, *rest) in a[scene]]
    return a


SCENES = [-1, 2, 3, 7, 0, 4, 6, 8]


def ailment_ani(scene, tool):
    if tool in GERM_TOOLS:
        return GERM_ANI[scene]
    if tool in GLOW_TOOLS:
        return GLOW_ANI
    return 0
