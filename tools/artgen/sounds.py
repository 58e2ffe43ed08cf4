"""Sound and music recipes for assetgen's synthesizer (see tools/assetgen/Synth.h)."""


def v(**kw):
    return "voice " + " ".join(f"{k}={val}" for k, val in kw.items())


def notes(seq_, wave="square", step=0.07, gain=0.35, duty=0.5, release=0.03, start=0.0):
    out = []
    for i, fr in enumerate(seq_):
        out.append(v(wave=wave, start=round(start + i * step, 3), len=round(step * 1.1, 3), **{"from": fr}, gain=gain,
                     duty=duty, release=release))
    return "\n".join(out)


def blip(fr, to, ln, wave="square", gain=0.4, **kw):
    return v(wave=wave, len=ln, **{"from": fr, "to": to}, gain=gain, **kw)


def noise(ln, fr=8000, gain=0.5, lowpass=0, highpass=0, decay=0, start=0):
    kw = {"wave": "noise", "start": start, "len": ln, "from": fr, "gain": gain}
    if lowpass:
        kw["lowpass"] = lowpass
    if highpass:
        kw["highpass"] = highpass
    if decay:
        kw["decay"] = decay
    return v(**kw)


C5, D5, E5, F5, G5, A5, B5, C6, E6, G6 = 523, 587, 659, 698, 784, 880, 988, 1047, 1319, 1568

SFX = {
    "tap": blip(900, 1300, 0.05, "sine", 0.5, release=0.03),
    "jump1": blip(380, 820, 0.14, "square", 0.3, duty=0.25, release=0.06),
    "jump2": blip(520, 1250, 0.16, "square", 0.3, duty=0.25, release=0.06) + "\n" + blip(1040, 2500, 0.1, "sine", 0.15, start=0.03),
    "drop": blip(900, 250, 0.25, "triangle", 0.5, release=0.08),
    "hit": blip(220, 90, 0.12, "square", 0.35, release=0.05) + "\n" + noise(0.08, 3000, 0.4, decay=0.03),
    "run": "length 0.3\nloop\n" + noise(0.04, 2500, 0.25, lowpass=1800, decay=0.015) + "\n" + noise(0.04, 2500, 0.22, lowpass=1600, decay=0.015, start=0.15),
    "fly": "length 0.4\nloop\n" + v(wave="noise", len=0.16, **{"from": 1200}, gain=0.3, lowpass=900, attack=0.05, release=0.1) + "\n"
           + v(wave="noise", start=0.2, len=0.16, **{"from": 1200}, gain=0.3, lowpass=900, attack=0.05, release=0.1),
    "stand": blip(600, 600, 0.03, "sine", 0.1),
    "eat": notes([C6, G6], "square", 0.05, 0.25, 0.25),
    "case": blip(300, 160, 0.12, "triangle", 0.5, release=0.05) + "\n" + noise(0.06, 1500, 0.3, decay=0.02),
    "clover": notes([C5, E5, G5, C6], "sine", 0.07, 0.35),
    "die": notes([G5, E5, C5, 392, 262], "square", 0.12, 0.3, 0.5),
    "bird_damaged": blip(500, 180, 0.25, "saw", 0.3, vibrato=30, depth=0.08, release=0.06),
    "springCloud": blip(200, 900, 0.3, "sine", 0.5, vibrato=18, depth=0.15, release=0.1),
    "stoneCloud": blip(140, 70, 0.15, "triangle", 0.6, release=0.06) + "\n" + noise(0.1, 900, 0.3, lowpass=1200, decay=0.04),
    "brokenstone": noise(0.35, 1600, 0.6, lowpass=2500, decay=0.12) + "\n" + blip(120, 50, 0.2, "triangle", 0.5),
    "magma": noise(0.5, 600, 0.5, lowpass=900, decay=0.2) + "\n" + blip(90, 60, 0.4, "saw", 0.2, release=0.2),
    "wind": v(wave="noise", len=0.8, **{"from": 3000}, gain=0.45, lowpass=1200, attack=0.2, release=0.4),
    "transfer": blip(300, 1600, 0.5, "sine", 0.4, attack=0.05, release=0.2) + "\n" + noise(0.5, 6000, 0.15, highpass=3000, decay=0.2),
    "recoverhp": notes([C5, E5, G5, C6, E6], "triangle", 0.06, 0.4),
    "eat_rogueitem": notes([E5, G5, C6, E6, G6], "square", 0.05, 0.22, 0.25),
    "doublecrystal": notes([C6, E6, C6, E6], "sine", 0.06, 0.35),
    "stageWinStar1": notes([C5, G5], "triangle", 0.09, 0.45),
    "stageWinStar2": notes([D5, A5], "triangle", 0.09, 0.45),
    "stageWinStar3": notes([E5, B5, E6], "triangle", 0.09, 0.45),
    "stageWinNewItem": notes([C5, E5, G5, C6, G5, C6], "square", 0.08, 0.25, 0.25),
    "new_skill_open": notes([G5, C6, E6, G6], "triangle", 0.08, 0.4),
    "gamble": notes([C5, D5, E5, F5, G5, A5, B5, C6], "square", 0.04, 0.2, 0.25),
    "touch_down": blip(260, 120, 0.1, "sine", 0.5),
    "rescue_npc": notes([G5, E5, G5, C6], "square", 0.07, 0.25, 0.25),
    "mom": blip(700, 500, 0.3, "triangle", 0.4, vibrato=8, depth=0.05, release=0.1),
    "story1_talk": notes([700, 820, 640, 760], "square", 0.05, 0.2, 0.25),
    "yukihime": notes([E6, C6, G5, E6], "sine", 0.08, 0.3) + "\n" + noise(0.4, 9000, 0.1, highpass=5000, decay=0.15),
    "slash": v(wave="noise", len=0.15, **{"from": 9000, "to": 2000}, gain=0.5, highpass=1500, attack=0.01, release=0.08),
    "spliter": noise(0.2, 5000, 0.45, highpass=1000, decay=0.06) + "\n" + blip(1200, 400, 0.15, "square", 0.2),
    "punch": blip(160, 60, 0.12, "sine", 0.7) + "\n" + noise(0.06, 2000, 0.4, decay=0.02),
    "goldenfist": blip(200, 70, 0.2, "sine", 0.7) + "\n" + notes([C6, G6], "triangle", 0.06, 0.3, start=0.05),
    "miner": blip(1500, 1400, 0.05, "square", 0.3, duty=0.2) + "\n" + noise(0.08, 7000, 0.3, highpass=3000, decay=0.03),
    "timeUpBell": v(wave="sine", len=1.0, **{"from": 880}, gain=0.5, decay=0.35) + "\n" + v(wave="sine", len=1.0, **{"from": 1320}, gain=0.25, decay=0.25),
    "gong": v(wave="sine", len=1.6, **{"from": 110}, gain=0.6, decay=0.6, vibrato=3, depth=0.01) + "\n" + v(wave="triangle", len=1.2, **{"from": 233}, gain=0.3, decay=0.4),
    "bossdie": noise(0.8, 800, 0.6, lowpass=1500, decay=0.3) + "\n" + blip(300, 40, 0.8, "saw", 0.3),
    "boss_attack": blip(260, 90, 0.25, "saw", 0.35, release=0.1),
    "boss_sneer": notes([300, 260, 300, 260], "saw", 0.08, 0.25),
    "boss_swing": v(wave="noise", len=0.3, **{"from": 1500, "to": 4000}, gain=0.45, lowpass=2500, attack=0.05, release=0.15),
    "crossboss": notes([392, 523, 659, 784], "saw", 0.1, 0.25),
    "cannon_ready": notes([440, 440, 660], "square", 0.12, 0.25, 0.5),
    "cannon_shot_bird": blip(120, 40, 0.4, "sine", 0.7) + "\n" + noise(0.4, 1500, 0.5, lowpass=2000, decay=0.12),
    "cannon_shot_mixdown": blip(100, 35, 0.5, "sine", 0.7) + "\n" + noise(0.5, 1000, 0.6, lowpass=1500, decay=0.18),
    "orangAttack": blip(330, 200, 0.2, "square", 0.3, vibrato=20, depth=0.1),
    "orangBanana1": blip(600, 900, 0.15, "triangle", 0.4),
    "orangBanana2": blip(900, 600, 0.15, "triangle", 0.4),
    "orangCoconut": blip(200, 180, 0.1, "square", 0.35, duty=0.2) + "\n" + noise(0.05, 1200, 0.3, decay=0.02),
    "orangFly": v(wave="noise", len=0.5, **{"from": 700}, gain=0.4, lowpass=600, attack=0.1, release=0.2),
    "orangHit": blip(420, 160, 0.2, "saw", 0.35, vibrato=25, depth=0.1),
    "orang_Bomb": noise(0.6, 700, 0.7, lowpass=1200, decay=0.2) + "\n" + blip(90, 30, 0.5, "sine", 0.6),
}
# Loudness by role: loops and small cues sit under the one-shot effects.
QUIET = {"run": 0.45, "fly": 0.5, "stand": 0.3, "wind": 0.7, "tap": 0.7, "eat": 0.8, "story1_talk": 0.6}
SFX = {k: f"# {k}\ngain {QUIET.get(k, 1.0)}\n{val}\n" for k, val in SFX.items()}


def song(tempo, lead, bass, drums, extra=""):
    return (f"tempo {tempo}\nsteps 4\ngain 0.95\n"
            "inst lead wave=square duty=0.25 attack=0.005 release=0.04 decay=0.3 gain=0.2\n"
            "inst bass wave=triangle attack=0.005 release=0.03 gain=0.4\n"
            "inst pad wave=sine attack=0.05 release=0.1 gain=0.12\n"
            "inst kick drum=kick gain=0.6\ninst snare drum=snare gain=0.35\ninst hat drum=hat gain=0.15\n"
            + "".join(f"seq lead {l}\n" for l in lead) + "".join(f"seq bass {b}\n" for b in bass) + drums + extra)


FOUR = "seq kick x . . . . . . . x . . . . . . .\nseq snare . . . . x . . . . . . . x . . .\nseq hat . . x . . . x . . . x . . . x .\n"

MUSIC = {
    "splash": song(112, ["C5 _ E5 _ G5 _ E5 _ F5 _ A5 _ G5 _ _ _", "E5 _ G5 _ C6 _ B5 _ A5 _ F5 _ G5 _ _ _",
                         "C5 _ E5 _ G5 _ E5 _ F5 _ A5 _ C6 _ B5 _", "A5 _ G5 _ F5 _ D5 _ C5 _ _ _ _ _ . ."],
                   ["C3 . C3 . G2 . G2 . F2 . F2 . G2 . G2 .", "A2 . A2 . E2 . E2 . F2 . F2 . G2 . G2 ."], FOUR,
                   "seq pad E4 _ _ _ _ _ _ _ F4 _ _ _ D4 _ _ _ C4 _ _ _ _ _ _ _ A3 _ _ _ B3 _ _ _\n"),
    "normalStage1": song(132, ["G5 . E5 G5 . E5 C6 . B5 . G5 . A5 . . .", "F5 . D5 F5 . D5 B5 . A5 . F5 . G5 . . .",
                               "G5 . E5 G5 . E5 C6 . D6 . C6 . B5 . A5 .", "G5 . F5 . E5 . D5 . C5 _ _ _ . . . ."],
                         ["C3 . G3 . C3 . G3 . F2 . C3 . F2 . C3 .", "G2 . D3 . G2 . D3 . C3 . G3 . C3 . G3 ."], FOUR,
                         "seq pad E4 _ _ _ _ _ _ _ A4 _ _ _ _ _ _ _ D4 _ _ _ _ _ _ _ E4 _ _ _ _ _ _ _\n"),
    "bossStage1": song(150, ["A4 . A4 C5 . A4 E5 . D5 . C5 . B4 . G4 .", "A4 . A4 C5 . A4 F5 . E5 . D5 . E5 _ _ .",
                             "C5 . C5 E5 . C5 G5 . F5 . E5 . D5 . B4 .", "A4 . C5 . E5 . A5 _ G5 . E5 . A4 _ _ ."],
                       ["A2 A2 . A2 A2 . A2 . F2 F2 . F2 G2 . G2 .", "A2 A2 . A2 A2 . A2 . D3 D3 . D3 E3 . E3 ."],
                       "seq kick x . . x x . . . x . . x x . . .\nseq snare . . . . x . . . . . . . x . x .\nseq hat x . x . x . x . x . x . x . x .\n"),
    "stageWin": song(120, ["C5 E5 G5 C6 _ _ G5 C6 E6 _ _ _ _ _ . .", "D5 F5 A5 D6 _ _ B5 G5 C6 _ _ _ _ _ . ."],
                     ["C3 _ _ _ G2 _ _ _ C3 _ _ _ C3 _ _ _", "D3 _ _ _ G2 _ _ _ C3 _ _ _ C3 _ _ _"], FOUR),
    "stageStart": song(126, ["G4 . C5 . E5 . G5 _ _ _ E5 . G5 _ _ _"], ["C3 _ _ _ C3 _ _ _ G2 _ _ _ C3 _ _ _"], FOUR),
    "allWin": song(104, ["E5 _ G5 _ C6 _ _ _ B5 _ A5 _ G5 _ _ _", "F5 _ A5 _ D6 _ _ _ C6 _ B5 _ C6 _ _ _"],
                   ["C3 _ G3 _ C3 _ G3 _ F2 _ C3 _ G2 _ D3 _"], FOUR,
                   "seq pad C4 _ _ _ _ _ _ _ F4 _ _ _ G4 _ _ _\n"),
}
