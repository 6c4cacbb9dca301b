"""Particle emitters, their textures and the colouring canvas shaders."""
import os

from svg import PAL, circle, rect, heart, star, doc, ellipse

ADD, ALPHA = (770, 1), (770, 771)


def emitter(**kv):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, v in kv.items():
        if isinstance(v, bool):
            val = "<true/>" if v else "<false/>"
        elif isinstance(v, int):
            val = "<integer>%d</integer>" % v
        elif isinstance(v, float):
            val = "<real>%g</real>" % v
        else:
            val = "<string>%s</string>" % v
        lines.append("    <key>%s</key>%s" % (key, val))
    return "\n".join(lines + ["</dict>", "</plist>", ""])


def rgba(prefix, c, a):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return {prefix + "Red": round(r, 3), prefix + "Green": round(g, 3), prefix + "Blue": round(b, 3),
            prefix + "Alpha": float(a)}


def burst(tex, count, life, speed, size, col1, col2, blend=ADD, duration=0.25, gravity=0.0, spread=180.0,
          angle=90.0, end_size=-1.0, spin=0.0, area=(0.0, 0.0), infinite=False, rate=None, ptype=0):
    kv = dict(maxParticles=count, duration=-1.0 if infinite else float(duration), emitterType=0,
              particleLifespan=float(life), particleLifespanVariance=round(life * 0.25, 3),
              angle=float(angle), angleVariance=float(spread), speed=float(speed), speedVariance=round(speed * 0.3, 2),
              gravityx=0.0, gravityy=float(gravity),
              sourcePositionVariancex=float(area[0]), sourcePositionVariancey=float(area[1]),
              startParticleSize=float(size), startParticleSizeVariance=round(size * 0.3, 2),
              finishParticleSize=float(end_size), rotationEnd=float(spin), rotationEndVariance=float(spin / 2),
              textureFileName="Particles/%s.png" % tex, blendFuncSource=blend[0], blendFuncDestination=blend[1],
              positionType=ptype, autoRemoveOnFinish=not infinite)
    kv["emissionRate"] = float(rate if rate is not None else (count / duration if not infinite else count / life))
    kv.update(rgba("startColor", col1, 1))
    kv.update(rgba("finishColor", col2, 0))
    return emitter(**kv)


EMITTERS = {
    "effect_daojuwancheng": burst("star", 40, 0.9, 220, 34, PAL["yellow"], PAL["orange"], gravity=-260, end_size=8, spin=180),
    "effect_binglibenben": burst("sparkle", 24, 0.7, 120, 26, "#ffffff", PAL["yellow"], end_size=6, spin=90),
    "effect_jindutiao": burst("sparkle", 14, 0.5, 90, 20, "#ffffff", PAL["butter"], duration=0.15, end_size=4),
    "effect_quanbuwancheng": burst("confetti", 160, 2.4, 620, 24, PAL["coral"], PAL["lilac"], ALPHA, duration=0.8,
                                   gravity=-420, spread=35, end_size=18, spin=540, area=(260, 0)),
    "effect_wanchengdu_star1": burst("star", 60, 0.6, 40, 26, PAL["yellow"], PAL["butter"], infinite=True, end_size=4,
                                     spin=120),
    "effect_xueguanlianxian": burst("dot", 80, 0.6, 20, 30, PAL["coral"], PAL["pink"], infinite=True, end_size=6),
    "effect_zhiliaodeng_add": burst("dot", 50, 1.2, 30, 70, "#fff1b3", PAL["orange"], infinite=True, end_size=110,
                                    area=(20, 20), ptype=2),
    # the sprays add this just above-left of the picture: the mist goes down-right onto the nozzle's spot
    "Pomerle_Sterilization_right": burst("mist", 40, 0.8, 160, 40, "#ffffff", PAL["sky"], ALPHA, duration=0.5,
                                         spread=20, angle=330, end_size=70),
    "Pomerle_logo_star": burst("sparkle", 12, 1.4, 16, 30, "#ffffff", PAL["yellow"], infinite=True, end_size=2,
                               area=(40, 20), spin=90),
    "paizhao": burst("confetti", 60, 2.6, 200, 22, PAL["yellow"], PAL["blue"], ALPHA, infinite=True, gravity=-120,
                     spread=60, spin=360, end_size=16),
    "paizhao1": burst("heart", 40, 2.6, 180, 26, PAL["pink"], PAL["coral"], ALPHA, infinite=True, gravity=-100,
                      spread=60, spin=60, end_size=14),
    # added above-right of the germ spray: aimed at its nozzle's spot at the lower left
    "penwu": burst("mist", 30, 0.7, 140, 36, "#ffffff", PAL["mint"], ALPHA, duration=0.4, angle=214, spread=15,
                   end_size=64),
    "select": burst("star", 50, 1.0, 260, 30, PAL["yellow"], PAL["pink"], duration=0.3, end_size=6, spin=180),
    "smoke": burst("mist", 24, 0.9, 60, 30, "#ffffff", PAL["grey"], ALPHA, duration=0.3, end_size=60, spread=40),
}


def textures():
    soft = ('<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="32" cy="32" r="32" fill="url(#g)"/>')
    return {
        "star": doc(64, 64, star(32, 34, 28, "#ffffff", 0)),
        "sparkle": doc(64, 64, '<path d="M32 2 Q36 28 62 32 Q36 36 32 62 Q28 36 2 32 Q28 28 32 2 Z" fill="#fff"/>'),
        "dot": doc(64, 64, soft),
        "mist": doc(64, 64, soft.replace('stop-opacity="1"', 'stop-opacity="0.7"')),
        "confetti": doc(48, 48, rect(8, 14, 32, 20, "#ffffff", r=6, sw=0)),
        "heart": doc(64, 64, heart(32, 30, 20, "#ffffff", 0)),
    }


VSH = """attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
"""

FSH_HEAD = """#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // what the child painted (premultiplied)

void main()
{
    vec4 picture = texture2D(u_texture, v_texCoord);
    vec4 paint = texture2D(u_texture1, v_texCoord);
"""

FSH = {
    # The picture is the paintable area: paint shows where it is opaque and nothing else does, so
    # a blank (opaque black) canvas shows what lies behind it until it is painted.
    "Color": FSH_HEAD + """    gl_FragColor = paint * picture.a * v_color;
}
""",
    # The picture keeps its own colours and shading; paint tints it, outlines stay dark.
    "ColorWithPalette": FSH_HEAD + """    float light = dot(picture.rgb, vec3(0.299, 0.587, 0.114)) / max(picture.a, 0.001);
    vec3 tinted = paint.rgb * light;
    vec3 rgb = mix(picture.rgb, tinted, paint.a);
    gl_FragColor = vec4(rgb, max(picture.a, paint.a * picture.a)) * v_color;
}
""",
    # Paint shows only inside the picture's shape, like a stencil.
    "Stencil": FSH_HEAD + """    gl_FragColor = (paint * picture.a + picture * (1.0 - paint.a) * 0.25) * v_color;
}
""",
}


def write_all(root):
    for name, text in EMITTERS.items():
        _write(root, "Particles/%s.plist" % name, text)
    for name, svgtext in textures().items():
        _write(root, "Images/Particles/%s.svg" % name, svgtext)
    for mode, text in FSH.items():
        _write(root, "Shaders/GraphicsBoard_%s.vsh" % mode, VSH)
        _write(root, "Shaders/GraphicsBoard_%s.fsh" % mode, text)


def _write(root, rel, text):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
