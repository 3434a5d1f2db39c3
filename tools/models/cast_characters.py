"""The cast: body parameters, what each wears and holds, its materials and its clips."""

import cast_clips as C
import cast_parts as W

# colours are linear; skin stays pale and bloodless so the flashlight finds it in fog
SKIN_PALE = (0.62, 0.58, 0.55, 1.0)
SKIN_GREY = (0.40, 0.45, 0.36, 1.0)
EYE_WARM = ((0.03, 0.03, 0.03, 1.0), (0.22, 0.18, 0.13))
EYE_SICK = ((0.05, 0.05, 0.02, 1.0), (0.2, 0.19, 0.06))

COMMON_MATS = {
    "wood": ((0.20, 0.11, 0.05, 1.0), 0.8, None),
    "metal": ((0.55, 0.55, 0.56, 1.0), 0.35, None),
    "gunmetal": ((0.07, 0.07, 0.08, 1.0), 0.5, None),
    "lamp": ((0.9, 0.85, 0.7, 1.0), 0.2, (1.0, 0.9, 0.7)),
}


def mats(skin, eye=EYE_WARM, **cloth):
    m = dict(COMMON_MATS)
    m["skin"] = (skin, 0.6, None)
    m["eye"] = (eye[0], 0.15, eye[1])
    for k, v in cloth.items():
        m[k] = (v, 0.9, None)
    return m


def old_woman(mb, j, p):
    W.shirt(mb, j, p, "dress", 0.3, 1.0, 0.006, sleeves=(0.0, 0.62), colors=W.cloth_colors(11, 0.4))
    W.skirt(mb, j, p, "dress", 0.36, 0.06 * p["height"], 0.55, 0.008, jag=0.05, colors=W.cloth_colors(12, 0.45, 0.0, 0.05))
    W.bun(mb, j, p, "hair")


def zombie_clothes(shirt_jag, trouser_len, no_arm=(), seed=20, shirt=True):
    def fn(mb, j, p):
        if shirt:
            W.shirt(mb, j, p, "shirt", 0.1, 1.0, 0.008, jag=shirt_jag, seed=seed, sleeves=(0.0, 0.4),
                    no_arm=no_arm, colors=W.cloth_colors(seed, 0.6, 0.14))
        W.hair(mb, j, p, "hair", colors=W.cloth_colors(seed + 5, 0.9))
        W.trousers(mb, j, p, "trousers", trouser_len, 0.006, jag=0.05, seed=seed + 3,
                   colors=W.cloth_colors(seed + 3, 0.6, 0.08))
    return fn


def butcher(mb, j, p):
    W.shirt(mb, j, p, "shirt", 0.1, 1.0, 0.006, sleeves=(0.0, 0.38), colors=W.cloth_colors(30, 0.3))
    W.trousers(mb, j, p, "trousers", 0.98, 0.006, colors=W.cloth_colors(31, 0.3))
    W.apron(mb, j, p, "apron", 0.78, 0.2 * p["height"], colors=W.cloth_colors(32, 0.35, 0.3))


def fat(mb, j, p):
    W.shirt(mb, j, p, "shirt", 0.2, 1.0, 0.007, jag=0.06, sleeves=None, colors=W.cloth_colors(40, 0.6, 0.12))
    W.trousers(mb, j, p, "trousers", 0.72, 0.006, jag=0.05, colors=W.cloth_colors(41, 0.55, 0.05))


def masked_man(mb, j, p):
    W.shirt(mb, j, p, "coat", 0.05, 1.0, 0.01, sleeves=(0.0, 0.97), colors=W.cloth_colors(50, 0.3))
    W.skirt(mb, j, p, "coat", 0.2, 0.16 * p["height"], 0.25, 0.012, colors=W.cloth_colors(51, 0.3, 0.0, 0.16))
    W.trousers(mb, j, p, "trousers", 0.98, 0.005, colors=W.cloth_colors(52, 0.2))
    W.mask(mb, j, p, "mask", colors=W.cloth_colors(53, 0.15))


def hunter(jacket_seed):
    def fn(mb, j, p):
        W.shirt(mb, j, p, "jacket", 0.05, 1.0, 0.011, sleeves=(0.0, 0.96), colors=W.cloth_colors(jacket_seed, 0.35))
        W.trousers(mb, j, p, "trousers", 0.98, 0.006, colors=W.cloth_colors(jacket_seed + 1, 0.35))
        W.hair(mb, j, p, "hair")
        W.cap(mb, j, p, "cap", colors=W.cloth_colors(jacket_seed + 2, 0.3))
    return fn


def companion(mb, j, p):
    W.shirt(mb, j, p, "jacket", 0.05, 1.0, 0.011, sleeves=(0.0, 0.96), colors=W.cloth_colors(70, 0.25))
    W.trousers(mb, j, p, "trousers", 0.98, 0.006, colors=W.cloth_colors(71, 0.25))
    W.bun(mb, j, p, "hair")


def player_body(mb, j, p):
    W.shirt(mb, j, p, "jacket", 0.05, 1.0, 0.012, sleeves=(0.0, 0.96), colors=W.cloth_colors(80, 0.3))
    W.trousers(mb, j, p, "trousers", 0.98, 0.006, colors=W.cloth_colors(81, 0.3))
    W.hair(mb, j, p, "hair")
    W.hood(mb, j, p, "jacket", colors=W.cloth_colors(82, 0.3))


ZOMBIE_BODY = dict(height=1.76, shoulders=1.02, girth=0.92, limbs=0.92, head=1.0)
ZOMBIE_STYLE = dict(hunch=16.0)
ZOMBIE_MATS = mats(SKIN_GREY, EYE_SICK, shirt=(0.22, 0.21, 0.17, 1.0), trousers=(0.12, 0.12, 0.13, 1.0),
                   hair=(0.06, 0.06, 0.05, 1.0),
                   shoes=(0.05, 0.04, 0.04, 1.0))


def zombie_clips():
    walk = dict(speed=0.9, period=1.1, stance=0.65, lift=0.035, yaw=10.0, lean=6.0, arm=8.0,
                arm_base=(-6.0, 0.0, 0.0), elbow=20.0, sway=0.03, roll=3.0)
    run = dict(speed=3.5, period=0.7, stance=0.33, lift=0.08, yaw=12.0, lean=20.0, arm=16.0,
               arm_base=(-10.0, 0.0, 0.0), elbow=30.0, sway=0.02)
    return [("Idle", 3.6, True, C.idle(sway=0.014, arms=(-8, 0, 0)))] + locomotion_set(walk, run) + [
        ("Attack1", 1.4, False, C.claw()),
        ("Attack2", 1.3, False, C.bite()),
        ("Hit", 0.6, False, C.hit()),
        ("Death", 1.8, False, C.death()),
        ("Eat", 2.4, True, C.eat()),
        ("Crawl", 1.8, True, C.crawl()),
        ("Lie", 3.0, True, C.lie()),
        ("GetUp", 2.6, False, C.get_up()),
        ("Shout", 1.8, False, C.shout()),
    ]


def frames(seconds):
    """A loop's length on the 30 fps key grid, so its last key lands where the cycle closes."""
    return round(seconds * 30) / 30


def locomotion_set(walk, run):
    walk, run = dict(walk, period=frames(walk["period"])), dict(run, period=frames(run["period"]))
    return [("Walk", walk["period"], True, C.walking(**walk)), ("Run", run["period"], True, C.running(**run))]


def rifle_set(hold):
    if hold is None:
        # no gun: Aim is a fighting guard, Shoot a jab, Reload a knuckle-cracking taunt
        return [("Aim", 2.0, True, C.guard()), ("Shoot", 0.5, False, C.jab()), ("Reload", 2.0, False, C.taunt())]
    return [("Aim", 2.0, True, C.aim_loop(hold)), ("Shoot", 0.4, False, C.shoot(hold)),
            ("Reload", 2.4, False, C.reload(hold))]


CAST = {
    "old_woman": dict(
        body=dict(height=1.52, shoulders=0.84, hips=0.95, girth=0.8, limbs=0.68, head=1.04, arms=1.04),
        style=dict(hunch=40.0),
        look=dict(tint=(1.0, 0.97, 0.95), seed=3, shoes="shoes"),
        mats=mats(SKIN_PALE, dress=(0.10, 0.085, 0.09, 1.0), hair=(0.22, 0.22, 0.21, 1.0),
                  shoes=(0.04, 0.035, 0.03, 1.0)),
        dress=old_woman, held=W.club,
        clips=[("Idle", 3.4, True, C.idle(sway=0.01, arms=(-6, 0, 0), hold=None))]
        # a quick shuffle: short, fast steps; the run lunges, long and low
        + locomotion_set(dict(speed=1.5, period=0.6, stance=0.6, lift=0.025, bob=0.006, yaw=4.0, arm=8.0,
                              arm_base=(-10.0, 0.0, 0.0), elbow=30.0, heel=8.0, strike=4.0, sway=0.01),
                         dict(speed=4.5, period=0.56, stance=0.3, lift=0.09, lean=22.0, arm=24.0, drop=0.09,
                              arm_base=(-8.0, -2.0, 0.0), elbow=25.0, yaw=6.0))
        + [("Swipe", 1.2, False, C.swipe()), ("Grab", 1.6, False, C.grab()), ("Hit", 0.6, False, C.hit()),
           ("Shout", 1.6, False, C.shout(0.8)), ("Death", 1.6, False, C.death()),
           ("GetUp", 2.4, False, C.get_up())],
    ),
    "zombie_a": dict(body=ZOMBIE_BODY, style=ZOMBIE_STYLE, look=dict(seed=21, shoes="shoes"), mats=ZOMBIE_MATS,
                     dress=zombie_clothes(0.08, 0.98, seed=21), clips=zombie_clips()),
    "zombie_b": dict(body=ZOMBIE_BODY, style=ZOMBIE_STYLE, look=dict(seed=22, no_arm=("Left",)),
                     mats={**ZOMBIE_MATS, "shirt": ((0.30, 0.26, 0.2, 1.0), 0.9, None)},
                     dress=zombie_clothes(0.1, 0.8, no_arm=("Left",), seed=22), clips=zombie_clips()),
    "zombie_c": dict(body=ZOMBIE_BODY, style=ZOMBIE_STYLE, look=dict(seed=23), mats=ZOMBIE_MATS,
                     dress=zombie_clothes(0.12, 0.45, seed=23, shirt=False), clips=zombie_clips()),
    "butcher": dict(
        body=dict(height=1.94, shoulders=1.22, hips=1.08, girth=1.18, belly=0.35, limbs=1.18, head=0.92),
        style=dict(hunch=8.0),
        look=dict(seed=31, shoes="shoes", eyes=True),
        mats=mats(SKIN_PALE, shirt=(0.30, 0.29, 0.26, 1.0), trousers=(0.06, 0.06, 0.07, 1.0),
                  apron=(0.55, 0.52, 0.45, 1.0), shoes=(0.04, 0.03, 0.03, 1.0)),
        dress=butcher, held=W.cleaver,
        clips=[("Idle", 3.6, True, C.idle(sway=0.01, arms=(-4, -4, 0)))]
        + locomotion_set(dict(speed=1.5, period=1.0, stance=0.62, lift=0.05, bob=0.016, yaw=8.0, arm=18.0,
                              sway=0.02, roll=2.0, elbow=18.0),
                         dict(speed=4.0, period=0.7, stance=0.33, lift=0.1, lean=12.0, arm=30.0, elbow=70.0))
        + [("Attack1", 1.5, False, C.wide_swing()), ("Attack2", 1.7, False, C.overhead_chop()),
           ("Attack3", 1.2, False, C.backhand()), ("Hit", 0.6, False, C.hit(0.7)),
           ("Death", 1.8, False, C.death()), ("Shout", 1.8, False, C.shout()), ("GetUp", 2.6, False, C.get_up())],
    ),
    "fat": dict(
        body=dict(height=1.74, shoulders=1.3, hips=1.45, girth=1.55, belly=1.0, limbs=1.4, head=0.95, legs=0.86),
        style=dict(hunch=6.0),
        look=dict(seed=41, shoes="shoes"),
        mats=mats(SKIN_PALE, shirt=(0.26, 0.24, 0.18, 1.0), trousers=(0.13, 0.11, 0.09, 1.0),
                  shoes=(0.04, 0.03, 0.03, 1.0)),
        dress=fat,
        clips=[("Idle", 3.8, True, C.idle(sway=0.016, arms=(-4, -10, 0)))]
        + locomotion_set(dict(speed=1.2, period=1.0, stance=0.62, lift=0.04, bob=0.012, yaw=6.0, arm=12.0,
                              sway=0.04, roll=5.0, arm_base=(0.0, -9.0, 0.0), elbow=20.0),
                         dict(speed=3.5, period=0.66, stance=0.33, lift=0.08, lean=8.0, arm=22.0,
                              sway=0.035, roll=6.0, arm_base=(-5.0, -11.0, 0.0), elbow=50.0))
        + [("Attack1", 1.8, False, C.body_slam()), ("Attack2", 1.6, False, C.double_smash()),
           ("Attack3", 1.2, False, C.shove()), ("Hit", 0.6, False, C.hit(0.5)),
           ("Death", 1.9, False, C.death()), ("Shout", 1.8, False, C.shout()), ("GetUp", 2.8, False, C.get_up())],
    ),
    "masked_man": dict(
        body=dict(height=1.98, shoulders=0.94, hips=0.9, girth=0.78, limbs=0.8, head=0.95, legs=1.05, arms=1.08),
        style=dict(hunch=4.0),
        look=dict(seed=51, shoes="shoes", eye_mat="eye"),
        mats=mats(SKIN_PALE, eye=((0.01, 0.01, 0.01, 1.0), (0.12, 0.1, 0.08)), coat=(0.05, 0.05, 0.055, 1.0),
                  trousers=(0.03, 0.03, 0.035, 1.0), mask=(0.85, 0.84, 0.8, 1.0), shoes=(0.02, 0.02, 0.02, 1.0)),
        dress=masked_man,
        clips=[("Idle", 4.0, True, C.idle(sway=0.003, breath=1.0))]
        + locomotion_set(dict(speed=1.4, period=1.1, stance=0.64, lift=0.025, bob=0.004, yaw=2.0, arm=4.0,
                              sway=0.004, roll=0.3, heel=10.0, strike=5.0, elbow=8.0),
                         dict(speed=4.0, period=0.74, stance=0.3, lift=0.06, bob=0.008, lean=8.0, arm=10.0,
                              elbow=20.0, yaw=3.0))
        + [("Attack1", 1.1, False, C.stab()), ("Hit", 0.5, False, C.hit(0.4)), ("Death", 1.8, False, C.death())],
    ),
}

HUNTER_MATS = dict(trousers=(0.08, 0.08, 0.07, 1.0), shoes=(0.03, 0.025, 0.02, 1.0), hair=(0.05, 0.04, 0.03, 1.0))


def hunter_clips(hold):
    return ([("Idle", 3.2, True, C.idle(hold=hold))]
            + locomotion_set(dict(speed=1.5, period=1.0, hold=hold), dict(speed=4.0, period=0.64, stance=0.3, hold=hold))
            + rifle_set(hold)
            + [("Hit", 0.6, False, C.hit()), ("Death", 1.7, False, C.death()), ("Attack1", 0.9, False, C.punch()),
               ("GetUp", 2.4, False, C.get_up())])


CAST["hunter_a"] = dict(
    body=dict(height=1.8, shoulders=1.06, girth=1.02, limbs=1.0),
    style=dict(hunch=4.0), look=dict(seed=61, shoes="shoes"),
    mats=mats(SKIN_PALE, jacket=(0.14, 0.13, 0.08, 1.0), cap=(0.09, 0.1, 0.06, 1.0), **HUNTER_MATS),
    dress=hunter(60), held=W.rifle, clips=hunter_clips("rifle"))
CAST["hunter_b"] = dict(
    body=dict(height=1.77, shoulders=1.1, girth=1.08, belly=0.2, limbs=1.05),
    style=dict(hunch=6.0), look=dict(seed=62, shoes="shoes"),
    mats=mats(SKIN_PALE, jacket=(0.2, 0.1, 0.06, 1.0), cap=(0.12, 0.04, 0.03, 1.0), **HUNTER_MATS),
    dress=hunter(64), clips=hunter_clips(None))
CAST["companion"] = dict(
    body=dict(height=1.74, shoulders=0.96, girth=0.92, limbs=0.92),
    style=dict(hunch=2.0), look=dict(seed=71, shoes="shoes"),
    mats=mats(SKIN_PALE, jacket=(0.035, 0.035, 0.04, 1.0), trousers=(0.03, 0.03, 0.035, 1.0),
              hair=(0.05, 0.04, 0.035, 1.0), shoes=(0.02, 0.02, 0.02, 1.0)),
    dress=companion, held=lambda mb, j, p: W.rifle(mb, j, p, torch=True),
    clips=[("Idle", 3.2, True, C.idle(hold="rifle"))]
    + locomotion_set(dict(speed=1.6, period=0.96, hold="rifle"),
                     dict(speed=4.5, period=0.62, stance=0.3, hold="rifle"))
    + [("CrouchIdle", 3.0, True, C.crouch_idle("rifle")),
       ("CrouchWalk", 1.3, True, C.walking(period=1.3, stride=0.5, drop=0.17, lean=18.0, lift=0.04, bob=0.006,
                                           stance=0.66, arm=4.0, hold="rifle", tilt=14.0))]
    + rifle_set("rifle")
    + [("Hit", 0.6, False, C.hit()), ("Death", 1.7, False, C.death())])
CAST["player_body"] = dict(
    body=dict(height=1.78, shoulders=1.02, girth=0.98, limbs=1.0),
    style=dict(hunch=2.0), look=dict(seed=81, shoes="shoes"),
    mats=mats(SKIN_PALE, jacket=(0.12, 0.14, 0.15, 1.0), trousers=(0.07, 0.07, 0.08, 1.0), hair=(0.08, 0.06, 0.04, 1.0),
              shoes=(0.03, 0.025, 0.02, 1.0)),
    dress=player_body,
    clips=[("Idle", 3.2, True, C.idle())]
    + locomotion_set(dict(speed=1.6, period=0.96), dict(speed=4.5, period=0.62, stance=0.3))
    + [("CrouchIdle", 3.0, True, C.crouch_idle()),
       ("CrouchWalk", 1.3, True, C.walking(period=1.3, stride=0.5, drop=0.17, lean=18.0, lift=0.04, bob=0.006,
                                           stance=0.66, arm=8.0, elbow=40.0, tilt=14.0)),
       ("Strafe", 1.0, True, C.walking(period=1.0, stride=0.42, dir=(-1.0, 0.0, 0.0), lift=0.045, arm=4.0,
                                       yaw=2.0, sway=0.004)),
       ("Death", 1.7, False, C.death())])
