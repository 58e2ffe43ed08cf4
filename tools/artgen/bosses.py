"""Bosses (the monkey, its cannons, the hippo), the title and story layouts and the result overlay."""

from svg import doc, circle, ellipse, rect, path, poly, text, star, group, puffs, f
from layouts import HEAD, keys, seq, figure_layout

MONKEY_POSES = {
    # pose: (left arm angle, right arm angle, face, extra)
    "stand": (20, -20, "grin", ""),
    "fly_1": (-60, 60, "grin", "rocket"),
    "fly_2": (-100, 100, "angry", "rocket"),
    "fly_3": (-30, 120, "grin", "rocket"),
    "fly_5": (-120, 30, "angry", "rocket"),
    "fly_6": (-40, 100, "laugh", "rocket"),
    "fly_7": (-90, 40, "angry", "rocket"),
    "fly_8": (-130, 130, "laugh", "rocket"),
    "fly_9": (-20, 20, "grin", "balloon"),
    "fly_10": (-100, 60, "angry", "balloon"),
    "fly_11": (-60, 140, "grin", "balloon"),
    "fly_12": (-80, 80, "laugh", "balloon"),
    "hit_1": (60, -60, "hurt", ""),
    "hit_4": (90, -90, "hurt", "stars"),
    "die_1": (120, -120, "dizzy", "stars"),
    "die_2": (150, -150, "dizzy", ""),
    "die_3": (160, -160, "dizzy", "flag"),
}


def monkey(pose):
    la, ra, face, extra = MONKEY_POSES[pose]
    w, h = 240, 260
    cx, cy = 120, 150
    out = ""
    if extra == "rocket":
        out += rect(cx - 30, cy + 40, 60, 40, "@greyDark", 10) + poly([(cx - 20, cy + 80), (cx, cy + 120), (cx + 20, cy + 80)], "@orange")
    if extra == "balloon":
        out += path(f"M{cx},{cy - 60} L{cx},{cy - 110}", "none", 2) + ellipse(cx, cy - 150, 34, 42, "@red")
    out += path(f"M{cx + 40},{cy + 50} Q{cx + 100},{cy + 60} {cx + 90},{cy}", "none", 8, 'stroke="@brown"').replace('stroke="@line" ', "", 1)
    for ang, sx in ((la, -1), (ra, 1)):
        arm = rect(cx + sx * 40 - 9, cy - 10, 18, 64, "@brown", 9) + circle(cx + sx * 40, cy + 56, 12, "@sand")
        out += group(arm, f"rotate({ang} {cx + sx * 40} {cy - 4})")
    out += ellipse(cx, cy + 20, 52, 58, "@brown") + ellipse(cx, cy + 32, 34, 38, "@sand", 0)
    out += circle(cx - 54, cy - 70, 20, "@brown") + circle(cx + 54, cy - 70, 20, "@brown")
    out += circle(cx - 54, cy - 70, 11, "@sand", 0) + circle(cx + 54, cy - 70, 11, "@sand", 0)
    out += circle(cx, cy - 62, 54, "@brown") + ellipse(cx, cy - 50, 40, 34, "@sand", 0)
    ey = cy - 70
    if face in ("grin", "angry", "laugh"):
        for dx in (-16, 16):
            out += circle(cx + dx, ey, 9, "@white", 2) + circle(cx + dx + 2, ey, 5, "@black", 0)
        if face == "angry":
            out += path(f"M{cx - 28},{ey - 18} L{cx - 6},{ey - 10} M{cx + 28},{ey - 18} L{cx + 6},{ey - 10}", "none", 5)
        mouth = f"M{cx - 20},{cy - 40} Q{cx},{cy - 20 + (8 if face == 'laugh' else 0)} {cx + 20},{cy - 40} Z"
        out += path(mouth, "@redDark", 3)
    elif face == "hurt":
        out += path(f"M{cx - 24},{ey - 6} L{cx - 10},{ey} L{cx - 24},{ey + 6} M{cx + 24},{ey - 6} L{cx + 10},{ey} L{cx + 24},{ey + 6}", "none", 4)
        out += ellipse(cx, cy - 34, 10, 8, "@redDark", 3)
    else:
        for dx in (-16, 16):
            out += path(f"M{cx + dx - 7},{ey - 7} L{cx + dx + 7},{ey + 7} M{cx + dx + 7},{ey - 7} L{cx + dx - 7},{ey + 7}", "none", 4)
        out += path(f"M{cx - 16},{cy - 34} Q{cx - 8},{cy - 42} {cx},{cy - 34} Q{cx + 8},{cy - 26} {cx + 16},{cy - 34}", "none", 4)
    if extra == "stars":
        for i in range(3):
            out += star(cx - 40 + i * 40, cy - 130 + (i % 2) * 10, 12, "@sun", 2)
    if extra == "flag":
        out += rect(cx + 60, cy - 140, 6, 120, "@trunk", 2, 2) + poly([(cx + 66, cy - 140), (cx + 120, cy - 124), (cx + 66, cy - 108)], "@white")
    return doc(w, h, out)


def cannon(state):
    w, h = 220, 160
    body = ellipse(110, 130, 90, 22, "@black", 0, 'opacity="0.25"')
    if state == "broken":
        body += poly([(30, 120), (40, 70), (100, 60), (120, 90), (160, 66), (190, 120)], "@greyDark")
        body += path("M60,80 L80,100 L70,116 M140,80 L130,104", "none", 4)
        body += circle(150, 50, 14, "@stoneLight", 2, 'opacity="0.8"') + circle(170, 30, 10, "@stoneLight", 2, 'opacity="0.6"')
        return doc(w, h, body)
    barrel = rect(70, 40, 140, 52, "@greyDark", 18) + rect(190, 34, 24, 64, "@black", 8)
    if state == "open":
        barrel += circle(202, 66, 20, "@lava", 2)
    body += group(barrel, "rotate(-18 110 90)")
    body += circle(80, 110, 40, "@stoneDark") + circle(80, 110, 16, "@stoneLight", 2) + rect(20, 120, 150, 26, "@brown", 10)
    return doc(w, h, body)


def hippo():
    w, h = 260, 220
    body = ellipse(130, 130, 110, 80, "@cloudLilac") + ellipse(130, 90, 80, 60, "@cloudLilac")
    body += ellipse(130, 118, 60, 34, "@pink") + circle(110, 112, 6, "@black", 0) + circle(150, 112, 6, "@black", 0)
    body += circle(96, 60, 10, "@white", 2) + circle(164, 60, 10, "@white", 2) + circle(98, 60, 5, "@black", 0) + circle(162, 60, 5, "@black", 0)
    body += circle(80, 36, 14, "@cloudLilac") + circle(180, 36, 14, "@cloudLilac")
    return doc(w, h, body)


def pictures():
    p = {}
    for pose in MONKEY_POSES:
        p[f"boss/monkey_{pose}.png"] = monkey(pose)
    for st in ("stand", "fire", "broken", "open"):
        p[f"boss/cannon_{st}.png"] = cannon(st)
    p["boss/indicator.png"] = doc(60, 80, poly([(30, 76), (4, 40), (18, 40), (18, 4), (42, 4), (42, 40), (56, 40)], "@red"))
    p["boss_monkey_body.png"] = doc(200, 220, '<rect width="200" height="220" fill="@white" opacity="0.01"/>')
    p["boss_kaba_body_v.png"] = hippo()
    p["title/logo.png"] = doc(700, 200, text(350, 120, "TWEEBLOOM", 92, "@sun", 12) + text(350, 180, "climb the clouds!", 34, "@white", 6))
    # Japanese lines come from the system's Japanese font (fonts-ipafont-gothic) through fontconfig.
    p["title/logo_JPN.png"] = doc(700, 200, text(350, 120, "TWEEBLOOM", 92, "@sun", 12) + text(350, 180, "くものうえまで のぼろう！", 32, "@white", 6))
    p["story/the_end_JPN.png"] = doc(420, 120, text(210, 86, "おしまい", 72, "@gold", 10))
    p["title/sun.png"] = doc(200, 200, circle(100, 100, 70, "@sun") + "".join(
        group(poly([(100, 4), (110, 24), (90, 24)], "@gold", 2), f"rotate({a} 100 100)") for a in range(0, 360, 30)))
    import birds
    for k in (1, 2):
        p[f"title/bird_fly{k}.png"] = doc(192, 192, group(birds.inner(birds.bird_svg(100101, f"fly{k}")), "scale(2)"))
    p["story/the_end.png"] = doc(420, 120, text(210, 86, "THE END", 72, "@gold", 10))
    p["story/thanks.png"] = doc(520, 80, text(260, 56, "thank you for playing", 36, "@white", 6))
    p["story/thanks_JPN.png"] = doc(520, 80, text(260, 56, "あそんでくれて ありがとう！", 34, "@white", 6))
    return p


def monkey_layout(pose, loop_motion):
    nodes = [f'  <node type="Sprite" name="monkey" file="material/boss/monkey_{pose}.png" position="0,0"/>\n']
    d = 0.8
    if loop_motion == "bob":
        tr = [keys("monkey", "position", [(0, "0,0"), (0.4, "0,10"), (0.8, "0,0")], "sineinout")]
    elif loop_motion == "shake":
        tr = [keys("monkey", "position", [(0, "-8,0"), (0.1, "8,0"), (0.2, "-6,0"), (0.3, "6,0"), (0.4, "0,0"), (0.8, "0,0")])]
    elif loop_motion == "fall":
        d = 1.5
        tr = [keys("monkey", "rotation", [(0, "0"), (1.5, "200")]), keys("monkey", "position", [(0, "0,0"), (0.4, "0,40"), (1.5, "0,-500")], "in")]
    else:
        tr = [keys("monkey", "scale", [(0, "1"), (0.4, "1.05,0.95"), (0.8, "1")], "sineinout")]
    seqs = [seq(s, d, tr) for s in ("action", "effect", "die")]
    return figure_layout(f"The monkey boss: {pose}.", nodes, seqs)


def cannon_layout(name, indicator=False):
    if indicator:
        nodes = ['  <node type="Sprite" name="mark" file="material/boss/indicator.png" position="0,0"/>\n']
        tr = [keys("mark", "position", [(0, "0,0"), (0.3, "0,-14"), (0.6, "0,0")], "sineinout")]
        seqs = [seq(s, 0.6, tr) for s in ("action", "cannon_stand", "cannon_fire", "cannon_broken", "cannon_open", "effect")]
        return figure_layout("Where the cannon will shoot.", nodes, seqs)
    nodes = ['  <node type="Sprite" name="gun" file="material/boss/cannon_stand.png" position="0,0"/>\n']
    fr = lambda st: keys("gun", "frame", [(0, f"material/boss/cannon_{st}.png")])
    seqs = [
        seq("cannon_stand", 1.0, [fr("stand"), keys("gun", "scale", [(0, "1"), (0.5, "1.02,0.98"), (1.0, "1")], "sineinout")]),
        seq("cannon_fire", 0.5, [fr("stand"), keys("gun", "position", [(0, "0,0"), (0.05, "-16,-4"), (0.5, "0,0")], "out")]),
        seq("cannon_broken", 1.0, [fr("broken"), keys("gun", "rotation", [(0, "-3"), (0.5, "3"), (1.0, "-3")])]),
        seq("cannon_open", 0.8, [fr("open"), keys("gun", "scale", [(0, "0.6"), (0.5, "1.1"), (0.8, "1")], "backout")]),
        seq("action", 1.0, [fr("stand")]),
    ]
    return figure_layout(f"Cannon {name} of the final monkey phase.", nodes, seqs)


def title_layout(lang):
    # Sits at the centre of the title picture; "action" repeats.
    logo = "material/title/logo_JPN.png" if lang == "JPN" else "material/title/logo.png"
    nodes = ['  <node type="Sprite" name="sun" file="material/title/sun.png" position="290,450"/>\n',
             f'  <node type="Sprite" name="logo" file="{logo}" position="0,260"/>\n',
             '  <node type="Sprite" name="bird" file="material/title/bird_fly1.png" position="-180,60"/>\n']
    tr = [keys("sun", "rotation", [(0, "0"), (4, "90")]),
          keys("logo", "scale", [(0, "1"), (1, "1.05,0.96"), (2, "1"), (3, "1.05,0.96"), (4, "1")], "sineinout"),
          keys("bird", "frame", [(t * 0.25, f"material/title/bird_fly{1 + t % 2}.png") for t in range(16)]),
          keys("bird", "position", [(0, "-180,60"), (2, "-160,90"), (4, "-180,60")], "sineinout")]
    return figure_layout(f"Title animation ({lang or 'default'} language).", nodes, [seq("action", 4, tr)])


def story_layouts():
    out = {}
    bird = ['  <node type="Sprite" name="bird" frame="b100101_jump2.png" position="0,0" scale="2"/>\n',
            '  <node type="Sprite" name="s1" file="material/effects/fx_star.png" position="-90,90"/>\n',
            '  <node type="Sprite" name="s2" file="material/effects/fx_star.png" position="90,110"/>\n']
    tr = [keys("bird", "position", [(0, "0,0"), (0.5, "0,30"), (1, "0,0")], "sineinout"),
          keys("s1", "rotation", [(0, "0"), (1, "72")]), keys("s2", "rotation", [(0, "0"), (1, "-72")])]
    out["story_win.ccbi"] = figure_layout("The winning bird, jumping for joy.", bird, [seq("action", 1, tr)],
                                          sheets=["material/birds/b100101.plist"])
    loop = ['  <node type="Sprite" name="sun" file="material/title/sun.png" position="0,200"/>\n']
    out["story010_End_Loop.ccbi"] = figure_layout("Behind the ending roll: a turning sun.", loop,
                                                  [seq("action", 6, [keys("sun", "rotation", [(0, "0"), (6, "180")])])])
    for lang in ("", "ENG", "JPN"):
        end = "material/story/the_end_JPN.png" if lang == "JPN" else "material/story/the_end.png"
        nodes = [f'  <node type="Sprite" name="end" file="{end}" position="0,700" opacity="0"/>\n',
                 '  <node type="Sprite" name="thanks" file="material/story/thanks.png" position="0,600" opacity="0"/>\n']
        tr = [keys("end", "opacity", [(0, "0"), (2, "255"), (8, "255")]), keys("thanks", "opacity", [(0, "0"), (3, "0"), (5, "255"), (8, "255")])]
        out[f"story010_{lang}.ccbi"] = figure_layout("The ending words.", nodes, [seq("action", 8, tr)])
    return out


def game_over_layer():
    items = [("play_btn", "playBtnCallback", "btn_list_0", "btn_list_1", "-200,0"),
             ("share_btn", "shareBtnCallback", "btn_retry_0", "btn_retry_1", "-70,0"),
             ("ranking_btn", "rankingBtnCallback", "next", "next_down", "60,0"),
             ("ad_btn", "adBtnCallback", "pay_button", "pay_button", "0,-140"),
             ("sound_on_btn", "soundOnBtnCallback", "soundOn", "soundOn", "190,0"),
             ("sound_off_btn", "soundOffBtnCallback", "soundOff", "soundOff", "190,0")]
    nodes = ['  <node type="Menu" name="menu" position="50%,50%">\n']
    for member, sel, normal, selected, pos in items:
        nodes.append(f'    <node type="MenuItemImage" name="{member}" member="{member}" normal="material/{normal}.png" '
                     f'selected="material/{selected}.png" selector="{sel}" position="{pos}"/>\n')
    nodes.append("  </node>\n")
    return figure_layout("The result overlay: the six buttons the overlay places itself.", nodes, [], cls="GameOverLayer",
                         size="screen", manager=False)


def layouts():
    out = {}
    motions = {"stand": "breathe", "fly_1": "bob", "fly_2": "bob", "fly_3": "bob", "fly_5": "bob", "fly_6": "bob",
               "fly_7": "bob", "fly_8": "bob", "fly_9": "bob", "fly_10": "bob", "fly_11": "bob", "fly_12": "bob",
               "hit_1": "shake", "hit_4": "shake", "die_1": "shake", "die_2": "fall", "die_3": "breathe"}
    for pose, m in motions.items():
        out[f"boss1_{pose}.ccbi"] = monkey_layout(pose, m)
    for name in ("1_A", "1_B", "2"):
        out[f"finalBoss_cannon_{name}.ccbi"] = cannon_layout(name)
    out["finalBoss_cannon_2_C_Indicator.ccbi"] = cannon_layout("2_C", indicator=True)
    for lang in ("", "ENG", "JPN"):
        out[f"splash_{lang}.ccbi"] = title_layout(lang)
    out.update(story_layouts())
    out["ui/GameOverLayer.ccbi"] = game_over_layer()
    return out
