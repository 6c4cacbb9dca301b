"""Config/*.json: tools, patients, ailments per patient, animations and the message texts."""
import props
from anim import write_json
from data import (TOOLS, MACHINES, ROLES, EXPRESSIONS, X_RAY_TRAY, NEIKE_TRAY, HECI_TRAY, SCENES,
                  tool_size, tool_ani_ids, role_ani_id, ailments, ailment_ani)


def pt(p):
    return "{%g,%g}" % (round(p[0], 2), round(p[1], 2))


def rc(r):
    return "{%g,%g,%g,%g}" % tuple(round(v, 2) for v in r)


def ints(xs):
    return "{" + ",".join(str(x) for x in xs) + "}"


def tool_geometry(tid):
    """Working rectangle around the tool's tip, and the offset that puts the tip on the ailment."""
    n = tool_size(tid)
    tx, ty = props.TIPS[tid]
    tip_up = (tx, n - ty)  # from the picture's lower-left corner, y up
    side = 110 if tid in MACHINES else (80 if TOOLS[tid].get("wide") else 56)
    trig = (tip_up[0] - side / 2, tip_up[1] - side / 2, side, side)
    settle = (n / 2 - tip_up[0], n / 2 - tip_up[1])
    return trig, settle


def items():
    out = []
    for tid in sorted(TOOLS):
        t = TOOLS[tid]
        trig, settle = tool_geometry(tid)
        image = "prop_%s.png" % t["key"]
        sound = [t["sound"][0], t["sound"][1], t["sound"][2]]
        out.append({
            "ID": tid, "scene": t["scene"], "TriggerTpye": 1 if tid in MACHINES else 0, "MonsterTpye": tid,
            "Image": image, "Tips": "NA", "TipsPos": "{0,0}",
            # machines count nothing, so they show no progress panel
            "ProgressTips": "NA" if tid in MACHINES else image,
            "Trigger": rc(trig), "MoveRange": "{10,10,620,940}",
            "SoundID": ints(sound), "AniID": ints(tool_ani_ids(tid)), "ConfigPos": pt(settle),
            "ProcessId": t["process"], "RoleAniType": t.get("face", 0)})
    return out


def roles_json():
    out = []
    for r, role in enumerate(ROLES):
        key = role["key"]
        out.append({
            "ID": r, "Lock": 0 if r == 0 else 1,
            "CheckImg": "role_%s_check.png" % key, "unCheckImg": "role_%s_uncheck.png" % key,
            "Ani": ints(role_ani_id(r, e) for e in range(len(EXPRESSIONS))),
            "clothesImg": "role_%s_clothes.png" % key, "underwearImg": "role_%s_underwear.png" % key,
            "ItemID": ints(X_RAY_TRAY), "ItemID_Neike": ints(NEIKE_TRAY), "ItemID_Heci": ints(HECI_TRAY),
            "clothesYinImg": "role_%s_clothes_yin.png" % key, "underwearYinImg": "role_%s_underwear_yin.png" % key,
            "completeImg": "role_%s_complete.png" % key})
    return out


def monsters(role):
    table = ailments(role)
    out = []
    for scene in SCENES:
        ids = {}
        for tool, pic, pos, done, flag, visible, z in table.get(scene, []):
            ids[tool] = ids.get(tool, 0) + 1
            out.append({"SceneID": scene, "Type": tool, "ID": ids[tool], "Picture": pic, "Pos": pt(pos),
                        "Visible": visible, "DoneNum": done, "Flag": flag, "Rotation": 0,
                        "AniID": ailment_ani(scene, tool), "Zorder": z})
    return out


# Read aloud by a parent; explicit line breaks keep every line inside the message box.
MESSAGES = {
    "Item1": "Your photo is saved!\nWell done, little doctor!",
    "Item2": "Leave the hospital and\ngo back to the start?",
    "Item3": "Go back to the start?\nYour patient will wait.",
    "Item4": "The video stopped early,\nso nothing new this time.\nPlease try again later.",
}


def write_all(root, ani_table):
    write_json(root, "Config/Item.json", items())
    write_json(root, "Config/Role.json", roles_json())
    for r, role in enumerate(ROLES):
        write_json(root, "Config/Monster%d.json" % r, monsters(role))
    write_json(root, "Config/Ani.json", ani_table.json())
    write_json(root, "Config/messageBox.json", MESSAGES)
