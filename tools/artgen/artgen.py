#!/usr/bin/env python3
"""Writes the game's parameterised art sources under assets/: SVG pictures and sprite-sheet
frames, layout files, sound and music recipes. Edit the drawing code here (or the palette in
assets/palette.txt, which assetgen applies) and run:  python3 tools/artgen/artgen.py
("--check" only reports sources that differ from what it would write.)
The files it writes are listed in assets/generated.txt; files it no longer writes are removed."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(__file__))

import birds
import layouts as L
import scenery as S
import ui as U
import world as W
import sounds
import stagemap as M
import selection as SEL
from svg import doc, rect, circle, ellipse, path, poly, text, star, gem, coin, heart, puffs, group, f

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
OUT = {}


def pic(name, svg):
    """name is the material path without "material/" (".png" or ".jpg")."""
    if name.endswith(".png"):
        OUT["pictures/" + name[:-4] + ".svg"] = svg
    else:
        OUT["pictures/" + name + ".svg"] = svg


def frame(sheet, name, svg):
    OUT[f"sheets/{sheet}/{name[:-4]}.svg"] = svg


def layout(name, text_):
    OUT["layouts/" + name] = text_


# --- stairs ------------------------------------------------------------------------------
for kind in range(10):
    for v in range(4):
        frame("cloud", f"cloud0{kind}_{v}.png", W.cloud(kind, v))
frame("cloud", "Stair.png", doc(16, 16, '<rect width="16" height="16" fill="@white" opacity="0.01"/>'))
pic("cloud_m.png", W.moving_cloud())
pic("cloud_j.png", W.spring_cloud(False))
pic("cloud_j_2.png", W.spring_cloud(True))
for k in range(1, 10):
    pic(f"cloud_stone_{k}.png", W.stone(0 if k == 1 else k + (2 if k >= 6 else 0)))
pic("magma_stone.png", W.stone(0, magma=True))
pic("cloud_disappear.png", W.cloud_disappear() if hasattr(W, "cloud_disappear") else W.disappear_cloud())
for n, svg in W.gate_parts().items():
    pic(n + ".png", svg)
pic("aimmark.png", W.aimmark())
pic("stopsign.png", W.stopsign())

# --- hazards -----------------------------------------------------------------------------
pic("fan.png", W.fan("up"))
pic("fan_1.png", W.fan("down"))
pic("fan_h.png", W.fan("right"))
pic("fan_h_four.png", W.fan("right", True))
pic("fan_h_1.png", W.fan("left"))
pic("fan_h_1_four.png", W.fan("left", True))
pic("wall.png", W.wall())
pic("wall_h.png", W.wall(True))
pic("wall_body.png", W.wall_body())
pic("wall_body_h.png", W.wall_body(True))
pic("jellybox.png", W.jellybox())
pic("question.png", W.question())
pic("balloon.png", W.balloon())
pic("bubble.png", W.bubble())
# The HUD shows one empty heart per point of maximum HP (45 apart) with a full heart over the
# points left; the health pack that falls in play is the same full heart.
pic("HP_0.png", U.heart_icon(False))
pic("HP_1.png", U.heart_icon(True))

# --- coins and items ---------------------------------------------------------------------
pic("magicbean_fat.png", W.magic_bean("fat"))
pic("magicbean_slim.png", W.magic_bean("slim"))
pic("magicbean_10_jump.png", W.magic_bean("jump"))
pic("giftBox.png", W.gift_box())
pic("TV.png", W.tv())
pic("arrow.png", W.arrow())
for n in list(range(1, 25)) + [26, 28, 30, 32, 34, 36, 38, 40, 42, 63]:
    pic(f"role_{n}.png", U.item_icon(n))
pic("role_23_JPN.png", U.item_icon(23, "ぜん"))

# --- weapons and props -------------------------------------------------------------------
for k in (0, 1):
    pic(f"banana{k}.png", W.banana(k))
    pic(f"coco{k}.png", W.coconut(k))
for k in (0, 1, 2):
    pic(f"bomb{k}.png", W.bomb(k))
pic("boss_monkey_bomb.png", W.bomb(2))
pic("boss_monkey_bomb_boom.png", W.boom())
pic("cannon_bomb.png", W.cannon_bomb())

# --- birds -------------------------------------------------------------------------------
for n in range(1, 9):
    frame("Bird", f"Bird{n}.png", birds.size_sprite(n))
for rid in birds.LOOKS:
    for pose in birds.POSES:
        frame(f"birds/b{rid}", f"b{rid}_{pose}.png", birds.bird_svg(rid, pose))
    layout(f"b{rid}.ccbi", birds.bird_layout(rid))
pic("b100001_track.png", W.track_spark())
# Cards of every bird look: the bird selection and the ending's cast list (shells are monster looks).
for rid in birds.LOOKS:
    pic(f"mods/mod{rid}.png", U.mod_card(rid))
pic("mods/mod000000.png", SEL.plate())

# --- scenery -----------------------------------------------------------------------------
TW, TH = 640, 1024
pic("sky_w1.png", S.tile(TW, TH, "@skyDeep", "@sky", 1))
pic("sky_w2.png", S.tile(TW, TH, "@sky", "@skyLight", 2))
pic("sky_w3.png", S.tile(TW, TH, "@dusk", "@cloudPink", 3))
pic("trees_w1.png", S.tile(TW, TH, "@sky", "@skyLight", 4, S.side_trees(TW, TH, 4)))
pic("trees_w2.png", S.tile(TW, TH, "@sky", "@skyLight", 5, S.side_trees(TW, TH, 5)))
pic("trees_w2_a.png", S.tile(TW, TH, "@skyDeep", "@skyLight", 6, S.side_trees(TW, TH, 6, "@hillFar", "@cloudMint")))
pic("trees_w2_b.png", S.transparent_tile(TW, TH, S.side_trees(TW, TH, 7)))
pic("trees_w3.png", SEL.grove())
pic("hills_w1.png", S.tile(TW, TH, "@sky", "@cloudMint", 8, S.hills(TW, TH, 8)))
pic("hills_w2.png", S.tile(TW, TH, "@skyDeep", "@cloudMint", 9, S.hills(TW, TH, 9)))
pic("hills_w3.png", S.tile(TW, TH, "@dusk", "@cloudMint", 10, S.hills(TW, TH, 10)))
pic("boss_w1.png", S.tile(TW, TH, "@night", "@purple", 11, S.castle(TW, TH)))
pic("boss_w2.png", S.tile(TW, TH, "@purpleDark", "@pink", 12, S.castle(TW, TH)))
pic("boss_w3.png", S.tile(TW, TH, "@night", "@redDark", 13, S.castle(TW, TH)))
pic("volcano_w2.png", S.tile(TW, TH, "@magmaDark", "@dusk", 14, S.volcano(TW, TH)))
pic("bg100001_0.png", S.tile(TW, TH, "@sky", "@skyLight", 30))
pic("endingroll_bg.png", S.tile(TW, 1138, "@night", "@purple", 31))
for n in range(1, 7):
    for fr in range(3):
        pic(f"boss_bg_{n:02d}_{fr}.jpg", S.boss_bg(n, fr))
for k in range(1, 7):
    pic(f"loading/splash{k}.jpg", S.splash(k))
pic("loading/WOQ_GR.jpg", S.title_bg())
pic("WOQsplash/Splash.png", doc(854, 1138, rect(0, 0, 854, 1138, "@cream", 0, 0) + star(427, 500, 120, "@gold", 6)
                                 + text(427, 720, "TWEEBLOOM", 72, "@orange", 8) + text(427, 790, "games", 36, "@purple", 4)))
pic("IPADscrenFrame.png", S.play_frame())
pic("mumfade.png", doc(640, 600, '<rect width="640" height="600" fill="url(#m)"/>',
                       '<linearGradient id="m" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="@white" stop-opacity="0"/>'
                       '<stop offset="0.4" stop-color="@white"/><stop offset="1" stop-color="@white"/></linearGradient>'))
pic("ui/backdrop.png", U.plain(854, 1138, "@black", 0.55))
pic("tmp.png", U.notice_band())
pic("hitArea.png", U.plain(100, 100, "@white", 0.01))

# --- title and menus ---------------------------------------------------------------------
pic("gameMode01.png", U.mode_button("ROGUE", "endless climb", "@orange"))
pic("gameMode02_1.png", U.mode_button("STAGE", "levels", "@blue"))
pic("gameMode03.png", U.mode_button("VERSUS", "2-4 players", "@pink"))
pic("gameModeDaily.png", U.daily_button("DAILY CLIMB", "", "@teal"))
# Every picture that carries words has a Japanese version beside it, "<name>_JPN": the game draws it
# when its language is "JPN" (the rule of the title's "splash_JPN.ccbi").
pic("gameMode01_JPN.png", U.mode_button("ローグ", "どこまでも のぼる", "@orange"))
pic("gameMode02_1_JPN.png", U.mode_button("ステージ", "レベル", "@blue"))
pic("gameMode03_JPN.png", U.mode_button("たいせん", "2〜4にん", "@pink"))
pic("gameModeDaily_JPN.png", U.daily_button("デイリー", "", "@teal"))
pic("soundOn.png", U.round_switch("sound", True))
pic("soundOff.png", U.round_switch("sound", False))
pic("musicOn.png", U.round_switch("music", True))
pic("musicOff.png", U.round_switch("music", False))
for k in range(1, 7):
    pic(f"boss_test_{k}.png", U.label_banner(140, 60, f"BOSS {k}", "@purple", 24))
    pic(f"boss_test_{k}_JPN.png", U.label_banner(140, 60, f"ボス {k}", "@purple", 24))
pic("editbox_bg.png", doc(100, 50, rect(2, 2, 96, 46, "@white", 12, 3)))
# Screens hang these from 40 above the top of the screen: the top 40 of the picture is clear. Rogue
# play hangs its pause button from 5 above, so that the hearts below it keep clear of it.
for name, sym, clear in (("btn_list", "list", 40), ("btn_retry", "retry", 40), ("btn_pause", "pause", 5)):
    pic(f"{name}_0.png", U.icon_button(sym, 110, 110, clear_top=clear))
    pic(f"{name}_1.png", U.icon_button(sym, 110, 110, "@lava", True, clear_top=clear))
pic("next.png", U.icon_button("next", 120, 110, "@grass"))
pic("next_down.png", U.icon_button("next", 120, 110, "@teal", True))
pic("refresh.png", U.icon_button("refresh", 64, 64, "@blue"))
pic("go.png", U.button(200, 96, "GO!", "@red"))
pic("go_down.png", U.button(200, 96, "GO!", "@redDark", pressed=True))
pic("giveup_btn.png", U.button(240, 96, "GIVE UP", "@stoneDark", size=30))
pic("revive_btn.png", U.button(240, 96, "REVIVE", "@grass", size=32))
# The roulette's roll button: the refresh picture is set on its middle.
pic("pay_button.png", U.button(200, 92, "", "@grass"))
pic("confirm_ok.png", U.button(240, 96, "OK", "@grass"))
pic("go_JPN.png", U.button(200, 96, "スタート", "@red", size=36))
pic("go_down_JPN.png", U.button(200, 96, "スタート", "@redDark", size=36, pressed=True))
pic("giveup_btn_JPN.png", U.button(240, 96, "あきらめる", "@stoneDark", size=30))
pic("revive_btn_JPN.png", U.button(240, 96, "ふっかつ！", "@grass", size=32))
pic("pay_button_JPN.png", U.button(240, 96, "かう", "@orange"))
pic("confirm_ok_JPN.png", U.button(240, 96, "けってい", "@grass", size=34))
pic("confirm_board_cancel.png", doc(80, 80, circle(40, 40, 34, "@red") + path("M26,26 L54,54 M54,26 L26,54", "none", 7, 'stroke="@white"').replace('stroke="@line" ', "", 1)))
pic("instructions/i_cancel_btn.png", U.button(220, 90, "", "@orange"))
pic("instructions/i_default_bg.png", U.board(560, 640))
pic("confirm_board.png", SEL.board())
pic("messagebox.png", U.board(560, 520))
# Behind the pre-play card: the open sky of the stage map, covering the screen.
pic("messagebox_bg.png", M.card_backdrop())
# The veil over play behind the results.
pic("messagebox_bg2.png", U.plain(640, 1138, "@night", 0.5))
pic("revival_bg.png", U.board(560, 480, "@cream", "@red"))
pic("payed_bg.png", SEL.ok_tray())
pic("firstblood_reward.png", SEL.first_clear_panel())
pic("gold_bg.png", U.hud_tab("coins"))
pic("starsbox.png", U.board(260, 90, "@cloudLemon", "@gold"))
pic("countdown_bg.png", U.timer(True))
pic("bird_exp_bg.png", SEL.slot_track())
pic("bird_exp_progress.png", SEL.slot_fill())
pic("processbar.png", U.bar(300, 30, "@orange"))
# A versus score bar, tinted in the slot's colour and filled upward: drawn light so the tint shows.
pic("scoreBar.png", doc(60, 420, rect(4, 4, 52, 412, "@white", 20, 3) + rect(12, 12, 14, 396, "@cloudShade", 7, 0)))
pic("skill_btn_mask.png", SEL.slot_mask())
pic("bird_exp_unlock.png", SEL.unlock_button())
pic("bird_skill_nazo.png", SEL.mystery())
pic("bird_star.png", U.star_pic(24))
pic("golden-star.png", U.star_pic(80))
pic("golden-star_shadow.png", U.star_pic(80, shadow=True))
pic("golden-star-perfect.png", U.star_pic(80, perfect=True))
pic("golden-star-perfect_JPN.png", U.star_pic(80, perfect=True, word="パーフェクト"))
pic("red_dot.png", SEL.reward_dot())
pic("bottom_0.png", SEL.cell_card())
pic("bottom_1.png", SEL.cell_inner())
pic("bottom_2.png", SEL.cell_ring())
pic("Crown.png", U.crown())
pic("totalGold.png", U.counter_box("gold"))
pic("totalCrystal.png", U.counter_box("crystal"))
pic("crystal_bg.png", doc(48, 48, gem(24, 24, 20)))
pic("crystal_bg_not.png", doc(48, 48, gem(24, 24, 20, "@stoneLight", "@stone")))
# The results' achievement lines: a thin progress track under each line's text (the run's new
# progress over it, the progress before the run over that), the reward's crystal, and the reward's
# button (a crystal on green) or, while the line is not reached, the same shape in grey. No words:
# the line's own texts say what it is.
pic("achieve_100.png", U.progress_bar(360, 16, "@cloudShade"))
pic("achieve_new.png", U.progress_bar(360, 16, "@sun"))
pic("achieve_old.png", U.progress_bar(360, 16, "@orange"))
pic("achieve_crystal.png", doc(40, 40, gem(20, 20, 17)))
pic("achieve_ok.png", U.icon_pill(96, 64, gem(48, 28, 16), "@grass", "@grassDark"))
pic("achieve_not.png", U.icon_pill(96, 64, gem(48, 28, 16, "@stoneLight", "@stone"), "@stoneLight", "@stone", flat=True))
for k in (1, 2, 3):
    pic(f"clover_{k}.png", doc(64, 64, "".join(circle(32 + 12 * dx, 32 + 12 * dy, 13, "@grass") for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0))[:k + 1])
                              + circle(32, 32, 6, "@grassDark", 2)))
# The run's crystals: the gain board (its gem, then "x" at 220 and the count from 258) with the
# collect button beside it on the right, from 80 right of the picture's middle; the button's caption
# is a label.
pic("crystal_num_plus_bg.png", U.gain_board(600, 92))
pic("collect_gray.png", U.button(180, 84, "", "@stone", "@stoneDark"))
pic("collect_green.png", U.button(180, 84, "", "@grass", "@grassDark"))
# The stage map and the pre-play card.
pic("stage_board_bg1.png", M.board_bottom())
pic("stage_board_bg2.png", M.board_middle())
pic("stage_board_bg3.png", M.board_top())
for k in range(len(M.WORLDS)):
    pic(f"stage_group_bg_{k + 1}.png", M.group_card(k))
    pic(f"stage_title_{k}.png", M.group_title(k))
pic("stage.png", M.stage_plate())
pic("stage_down.png", M.stage_plate(pressed=True))
pic("lockstage.png", M.stage_plate(locked=True))
pic("lockstage_down.png", M.stage_plate(pressed=True, locked=True))
pic("choose_scene_ui/cs_ui_bg_a.png", M.award_panel())
pic("choose_scene_ui/cs_ui_bg_b.png", M.award_bar(None))
pic("choose_scene_ui/cs_ui_bg_b_p.png", M.award_bar("@gold"))
pic("choose_scene_ui/cs_ui_collect_btn.png", U.button(160, 70, "GET", "@grass"))
pic("choose_scene_ui/cs_ui_uncollect_btn.png", U.button(160, 70, "GET", "@stone", "@stoneDark"))
pic("choose_scene_ui/cs_ui_collect_btn_JPN.png", U.button(160, 70, "もらう", "@grass", size=28))
pic("choose_scene_ui/cs_ui_uncollect_btn_JPN.png", U.button(160, 70, "もらう", "@stone", "@stoneDark", size=28))
pic("choose_scene_ui/cs_ui_crystal.png", doc(36, 36, gem(18, 18, 15)))
pic("totalCrystal_s.png", M.purse())
for k in range(3):
    frame("ui/ui", f"ui_panel{k}.png", U.board(200, 120, "@cream", ["@orange", "@blue", "@grass"][k]))
frame("ui/ui", "ui_star.png", U.star_pic(48))

# --- rogue shop and roulette -------------------------------------------------------------
pic("rogueitem_bg_def.png", doc(96, 96, rect(4, 4, 88, 88, "@skyLight", 20)))
pic("rogueitem_bg_buy.png", doc(96, 96, rect(4, 4, 88, 88, "@cloudLemon", 20)))
pic("rogueitem_bg_temp.png", doc(96, 96, rect(4, 4, 88, 88, "@cloudPink", 20)))
pic("roulette_wheel.png", U.roulette_board())
pic("roulette_select.png", doc(130, 130, rect(5, 5, 120, 120, "none", 24, 8, 'stroke="@red"').replace('stroke="@line" ', "", 1)))

# --- HUD, versus, result -----------------------------------------------------------------
# The match clock: the face, and the disc a progress timer uncovers over it.
pic("timer_bg.png", doc(120, 120, circle(60, 60, 54, "@cream", 4) + "".join(
    rect(58, 10, 4, 10, "@line", 2, 0, f'transform="rotate({a} 60 60)"') for a in range(0, 360, 30))))
pic("timer.png", doc(120, 120, circle(60, 60, 44, "@orange", 0, 'opacity="0.9"') + circle(60, 60, 6, "@line", 0)))
# The versus result backdrop over the whole play area.
for lang, word in (("", "RESULT"), ("_JPN", "けっか")):
    pic(f"VSscere{lang}.png", doc(640, 1138, rect(0, 0, 640, 1138, "@night", 0, 0, 'opacity="0.7"')
                                  + U.inner_board(120, 80, 400, 120, "@cream", "@purple") + text(320, 162, word, 56, "@gold", 6)))
for k in range(1, 5):
    pic(f"tuch/tuch{k}.png", U.pad(k - 1))
# The boss's warning: a red plate edged with hazard stripes, a sign at each end.
def warning_plate(label="WARNING!", size=46, w=460, h=130):
    body = rect(4, 8, w - 8, h - 12, "@line", 30, 0, 'opacity="0.25"') + rect(4, 4, w - 8, h - 12, "@red", 30)
    stripes = "".join(poly([(x, 14), (x + 16, 14), (x + 4, 30), (x - 12, 30)], "@sun", 0) for x in range(40, w - 40, 30))
    stripes += "".join(poly([(x, h - 38), (x + 16, h - 38), (x + 4, h - 22), (x - 12, h - 22)], "@sun", 0) for x in range(40, w - 40, 30))
    body += f'<g opacity="0.9">{stripes}</g>'
    for x in (54, w - 54):
        body += poly([(x, 38), (x + 26, 86), (x - 26, 86)], "@sun", 3) + rect(x - 3, 52, 6, 20, "@line", 3, 0) + circle(x, 78, 3.5, "@line", 0)
    return doc(w, h, body + text(w / 2, h / 2 + size * 0.3, label, size))


pic("warning.png", warning_plate())
pic("byebye.png", U.label_banner(360, 100, "BYE BYE!", "@purple", 44))
pic("timeover.png", U.label_banner(420, 110, "TIME OVER", "@orange", 50))
pic("warning_JPN.png", warning_plate("けいこく！", 40))
pic("byebye_JPN.png", U.label_banner(360, 100, "バイバイ！", "@purple", 44))
pic("timeover_JPN.png", U.label_banner(420, 110, "タイムオーバー", "@orange", 46))
# The monkey's rope ladder: long enough to reach from above the screen to the lowest row; it turns
# about its top, and the grip at its bottom is where the monkey hangs.
pic("hashiko.png", doc(64, 1300, "".join(stroke for x in (12, 52) for stroke in (
    f'<path d="M{x},0 L{x},1300" fill="none" stroke="@line" stroke-width="12" stroke-linecap="round"/>',
    f'<path d="M{x},0 L{x},1300" fill="none" stroke="@trunk" stroke-width="6" stroke-linecap="round"/>'))
    + "".join(rect(6, y, 52, 12, "@sand", 5, 2.5) for y in range(30, 1290, 58))))
pic("hashiko_point.png", doc(44, 36, rect(4, 6, 36, 16, "@red", 8, 3) + rect(10, 9, 10, 5, "@white", 2, 0, 'opacity="0.6"')))
# Over an attack item's icon while a boss fights: a monkey's paw says no.
pic("monkey_block.png", doc(80, 80, circle(40, 40, 33, "@white", 0, 'opacity="0.55"')
                        + ellipse(40, 44, 15, 13, "@sand", 3) + "".join(circle(40 + dx, 27 + abs(dx) * 0.2, 6, "@sand", 2.5) for dx in (-12, 0, 12))
                        + circle(40, 40, 33, "none", 8, 'stroke="@red"').replace('stroke="@line" ', "", 1)
                        + path("M17,63 L63,17", "none", 8, 'stroke="@red"').replace('stroke="@line" ', "", 1)))
# The boss progress of the results: a track with a boss's face in each of its six places (100 + 85 j
# from its left), the mark that covers a passed one, and the shadow the bird stands on.
pic("monky_process.png", U.boss_track(624, 64, 6, 100, 85))
pic("monkey_process_del.png", U.boss_passed(60))
pic("boss_process_bird_shadow.png", doc(40, 40, ellipse(20, 22, 16, 14, "@black", 2, 'opacity="0.5"')))

# --- bosses ------------------------------------------------------------------------------
import bosses
for name, svg in bosses.pictures().items():
    pic(name, svg)
for name, text_ in bosses.layouts().items():
    layout(name, text_)

# --- stage bosses ------------------------------------------------------------------------
import stagebosses
for name, svg in stagebosses.pictures().items():
    pic(name, svg)
for name, text_ in stagebosses.layouts().items():
    layout(name, text_)
for name, recipe in stagebosses.sounds().items():
    OUT[f"sounds/{name}.sfx"] = recipe

# --- effects -----------------------------------------------------------------------------
for name, svg in L.fx_pictures().items():
    pic(f"effects/{name}.png", svg)
for name, spec in L.EFFECTS.items():
    target = f"{name}.ccbi" if name in L.TOP_LEVEL else f"effects/{name}.ccbi"
    layout(target, L.effect_layout(name, spec))
layout("businessman.ccbi", L.businessman_layout())
layout("effects/mumfly.ccbi", L.mum_layout(100101))
layout("effects/mumfly100001.ccbi", L.mum_layout(100100))

# --- sounds and music --------------------------------------------------------------------
for name, recipe in sounds.SFX.items():
    OUT[f"sounds/{name}.sfx"] = recipe
for name, recipe in sounds.MUSIC.items():
    OUT[f"music/{name}.mus"] = recipe


def check():
    """Exit 1 when a committed source differs from what the generator writes."""
    stale = [rel for rel, content in sorted(OUT.items())
             if not os.path.exists(os.path.join(ROOT, rel)) or open(os.path.join(ROOT, rel)).read() != content]
    for rel in stale:
        print(f"artgen: assets/{rel} is out of date; run python3 tools/artgen/artgen.py")
    return 1 if stale else 0


def main():
    if "--check" in sys.argv:
        sys.exit(check())
    listing = os.path.join(ROOT, "generated.txt")
    old = set()
    if os.path.exists(listing):
        old = {l.strip() for l in open(listing) if l.strip() and not l.startswith("#")}
    for rel, content in sorted(OUT.items()):
        full = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if not os.path.exists(full) or open(full).read() != content:
            with open(full, "w") as fh:
                fh.write(content)
    for rel in sorted(old - set(OUT)):
        full = os.path.join(ROOT, rel)
        if os.path.exists(full):
            os.remove(full)
    with open(listing, "w") as fh:
        fh.write("# Written by tools/artgen/artgen.py: edit the generator, not these files.\n")
        fh.write("".join(r + "\n" for r in sorted(OUT)))
    print(f"artgen: {len(OUT)} sources")


if __name__ == "__main__":
    main()
