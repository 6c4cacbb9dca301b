#!/usr/bin/env python3
"""Writes the game's content sources below assets/: SVG art, configuration, armatures, layouts,
particles and shaders, all from the tables in assets/gen/.

Run it after changing a table or a drawing: `python3 assets/make_content.py`. Its output is
committed, so a build never needs Python; `make build` turns the sources into build/Resources/.
"""
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep assets/gen free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "gen"))

import ailments  # noqa: E402
import anim  # noqa: E402
import config  # noqa: E402
import data  # noqa: E402
import draw  # noqa: E402
import drawscreen  # noqa: E402
import fx  # noqa: E402
import inside  # noqa: E402
import popups  # noqa: E402
import props  # noqa: E402
import puzzles  # noqa: E402
import roles  # noqa: E402
import selection  # noqa: E402
import svg  # noqa: E402
import treatment  # noqa: E402
import ui  # noqa: E402
import voices  # noqa: E402

# Folders this script owns entirely; they are rewritten from scratch each run.
OWNED = ["Art", "Images", "Ani", "UI", "Particles", "Shaders", "Config"]


def main():
    for d in OWNED:
        shutil.rmtree(os.path.join(HERE, d), ignore_errors=True)
    wr = svg.Writer(HERE)
    roles.ROLES_REF[:] = data.ROLES
    roles.write_all(wr)
    props.write_all(wr)
    ailments.write_all(wr)
    table = anim.write_all(HERE, wr)
    ui.write_all(HERE, wr)
    puzzles.write_all(HERE, wr)
    selection.write_all(HERE, wr)
    inside.write_all(HERE, wr)
    draw.write_all(wr, wr.write)
    drawscreen.write_all(HERE, wr)
    fx.write_all(HERE)
    treatment.write_all(HERE, wr)
    popups.write_all(HERE, wr)
    config.write_all(HERE, table)
    voices.write_all(HERE)
    for sheet, opts in {"background": {"gather": False}, "background1": {"gather": False}}.items():
        anim.write_json(HERE, "Art/%s/sheet.json" % sheet, opts)
    print("make_content: %d frames, %d animations" % (len(wr.frames), len(table.rows)))


if __name__ == "__main__":
    main()
