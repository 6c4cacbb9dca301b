#!/usr/bin/env python3
"""Pictures for looking at the content: the home screen, the message box, the menu and every
patient in every expression (armature with underwear and shadow, as the treatment screen shows it).

    python3 assets/gen/preview.py BUILD_DIR OUT_DIR

BUILD_DIR is a CMake build folder in which `resources` and `layout-preview` were built. Needs
ImageMagick (convert, montage) and rsvg-convert; the screens' own code adds backgrounds and
animations at run time, so this script puts them where those screens do.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import data  # noqa: E402


def run(*cmd):
    subprocess.run(cmd, check=True, capture_output=True, env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))


def svg_png(frame, out):
    """Rasterise the source of one sprite frame (full canvas, untrimmed)."""
    for root, _, files in os.walk(os.path.join(ASSETS, "Art")):
        for f in files:
            name = f[:-4] if f[:-4].endswith((".png", ".jpg")) else f[:-4] + ".png"
            if name == frame:
                run("rsvg-convert", os.path.join(root, f), "-o", out)
                return out
    raise SystemExit("no source for frame " + frame)


def main():
    build, out = sys.argv[1], sys.argv[2]
    res = os.path.join(build, "Resources")
    lp = os.path.join(build, "tools", "layout-preview", "layout-preview")
    tmp = os.path.join(out, "parts")
    os.makedirs(tmp, exist_ok=True)

    def ani(aid, frame, size, name):
        p = os.path.join(tmp, name)
        run(lp, res, p, "--ani", str(aid), "--frame", str(frame), "--size", "%dx%d" % size)
        return p

    def layout(name, src=None):
        p = os.path.join(tmp, name + ".png")
        run(lp, res, p, "--layout", src or name + ".json")
        return p

    # home: background, decorations (z 1), layout (z 2), title loop (z 3)
    bg = svg_png("ZhuJieMian_640X960_DiMian.jpg", os.path.join(tmp, "home_bg.png"))
    cmd = ["convert", bg]
    for aid, frame, (x, y), size in ((314, 60, (250, 480), (300, 300)), (315, 20, (560, 672), (240, 280))):
        cmd += [ani(aid, frame, size, "a%d.png" % aid), "-geometry",
                "+%d+%d" % (x - size[0] / 2, 960 - y - size[1] / 2), "-composite"]
    cmd += [layout("UI_Home"), "-composite"]
    cmd += [ani(302, 1, (640, 300), "a302.png"), "-geometry", "+0+%d" % (960 - 768 - 150), "-composite"]
    run(*cmd, os.path.join(out, "home.png"))

    # message box over the treatment room, with the home question filled in
    with open(os.path.join(res, "UI", "UI_MessageBox.json")) as f:
        box = json.load(f)
    with open(os.path.join(ASSETS, "Config", "messageBox.json")) as f:
        box["root"]["children"][1]["children"][0]["text"] = json.load(f)["Item3"]
    tmp_layout = os.path.join(res, "UI", "preview_messagebox.json")
    with open(tmp_layout, "w") as f:
        json.dump(box, f)
    try:
        room = svg_png("Ani_zhiliao_bg640x960.jpg", os.path.join(tmp, "room.png"))
        run("convert", room, layout("box", "preview_messagebox.json"), "-composite", os.path.join(out, "messagebox.png"))
    finally:
        os.remove(tmp_layout)

    # menu, closed and opened (the buttons where the opening animation leaves them)
    with open(os.path.join(res, "UI", "UI_Menu.json")) as f:
        menu = json.load(f)
    kids = {w["name"]: w for w in menu["root"]["children"]}
    x, y = kids["Button_open"]["position"]
    for name, pos in (("Button_home", (x + 110, y)), ("Button_sound_on", (x, y - 110)), ("Button_camera", (x, y - 220)),
                      ("Button_next", (x, y - 440))):
        kids[name].update(position=list(pos), opacity=255, visible=True)
    kids["Button_open"]["visible"] = False
    kids["Button_close"]["visible"] = True
    tmp_layout = os.path.join(res, "UI", "preview_menu.json")
    with open(tmp_layout, "w") as f:
        json.dump(menu, f)
    try:
        run("convert", room, layout("UI_Menu"), "-composite", layout("menu_open", "preview_menu.json"), "-composite",
            os.path.join(out, "menu.png"))
    finally:
        os.remove(tmp_layout)

    # every patient in every expression
    tiles = []
    for r, role in enumerate(data.ROLES):
        k = role["key"]
        under = svg_png("role_%s_underwear.png" % k, os.path.join(tmp, "u_%s.png" % k))
        shadow = svg_png("role_%s_underwear_yin.png" % k, os.path.join(tmp, "s_%s.png" % k))
        for e in range(5):
            arm = ani(data.role_ani_id(r, e), 8 if e == 1 else 30, (400, 720), "r%d_%d.png" % (r, e))
            tile = os.path.join(tmp, "t%d_%d.png" % (r, e))
            run("convert", "-size", "400x720", "xc:#fff6e6", shadow, "-composite", arm, "-composite", under,
                "-composite", tile)
            tiles.append(tile)
    run("montage", *tiles, "-tile", "5x6", "-geometry", "200x360+4+4", "-background", "#f3e8d6",
        os.path.join(out, "patients.png"))
    print("preview: home.png, messagebox.png, menu.png, patients.png in " + out)


if __name__ == "__main__":
    main()
