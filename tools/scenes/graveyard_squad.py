"""Who walks the graveyard beside the player and who hunts them: the armed follower and the unarmed
companion near the start, the butcher patrolling the strip between the last rows and the chapel, a
gun check on the way to the kit and a stealth kill behind the inert zombie in the east rows. All in
the content scene; the player, the message line and the player's manager are the level scene's."""

from scenes.base import call, comp
from scenes.butcher import butcher
from scenes.companion import companion
from scenes.follower import follower
from scenes.house import zone

PLAYER = "@Player"
MESSAGES = "@Messages"
FOLLOWER_START = [-8.4, 0, -11.6]
COMPANION_START = [-12.2, 0, -12.4]
# From the gate's side of the strip to the lying one's, and back; it starts at the gate end, facing west.
BUTCHER_WAYPOINTS = [(9.0, 0, 12.2), (17.0, 0, 12.2)]
BUTCHER_START = [17.0, 0, 12.2]
# Across the walk from the start to the kit.
GUN_CHECK = ([-10.6, 1, -8.6], [5, 2, 0.6])
# Behind the inert one, which faces the lane (-x); and where the south strip opens, out of the
# follower's sight of it, the follower is told to hold back and keep quiet.
STEALTH_SPOT = ([15.8, 1, -4.5], [1.2, 2, 1.4])
QUIET_SPOT = ([-3.0, 1, -17.5], [1, 2, 4.4])
STEALTH_SECONDS = 1.6


def show(text, key):
    return call(MESSAGES, "UI_Manager", "ShowTextInfo", text, key=key)


def squad(s, dummy):
    """Places the follower, the companion, the butcher, the gun check and the stealth kill (on the
    zombie `dummy`). Returns the butcher's root."""
    armed = follower(s, "Follower", FOLLOWER_START, PLAYER)
    unarmed = companion(s, "Companion", COMPANION_START)
    hunter = butcher(s, "Butcher", BUTCHER_START, BUTCHER_WAYPOINTS, PLAYER, companions=(armed, unarmed), yaw=-90,
                     switch_targets=True)
    gun_check(s)
    stealth_kill(s, dummy, armed)
    return hunter


def gun_check(s):
    """The companion's remarks the first three times the player walks by unarmed; after that, or at
    once when armed, the guard's detection shrinks."""
    at, size = GUN_CHECK
    check = zone(s, "Gun Check Zone", at, size, [
        comp("AIController"),
        comp("CheckForPlayerGun",
             trigger1=[show("UNARMED? STAY CLOSE TO ME", "graveyard.unarmed_1")],
             trigger2=[show("STILL NO WEAPON. THE KIT IS BY THE WEST WALL", "graveyard.unarmed_2")],
             trigger3=[show("FINE. I WILL KEEP WATCH FOR BOTH OF US", "graveyard.unarmed_3")])])
    s.add("Gun Check Sphere", check, components=[comp("SphereCollider", isTrigger=True, radius=8)])
    return check


def stealth_kill(s, dummy, armed):
    """Stepping in behind the inert zombie holds the player still while the kill plays, then lets go;
    the follower `armed`, held back on the way, comes on again."""
    at, size = QUIET_SPOT
    zone(s, "Quiet Zone", at, size, [
        comp("Objectivetrigger", DestroyOnTrigger=True, onTriggerEnter=[call(armed, "FollowAI", "waitToggle")])])
    at, size = STEALTH_SPOT
    kill = s.add("Stealth Kill", components=[comp("CutscenePlayer", cutscenes=[{
        "name": "Stealth Kill", "length": STEALTH_SECONDS,
        "cues": [{"time": 0.0, "action": [call(PLAYER, "PlayerManager", "MovementOffOnStealthKill")]},
                 {"time": 0.6, "action": [call(dummy, "ZombieAI", "Damage", 1000),
                                          show("QUIETLY. IT NEVER HEARD YOU", "graveyard.stealth")]},
                 {"time": STEALTH_SECONDS,
                  "action": [call(PLAYER, "PlayerManager", "MovementOnAfterSeatlthKill"),
                             call(armed, "FollowAI", "waitToggle")]}]}])])
    zone(s, "Stealth Kill Zone", at, size, [
        comp("Objectivetrigger", DestroyOnTrigger=True,
             onTriggerEnter=[call(kill, "CutscenePlayer", "Play", "Stealth Kill")])])
    return kill
