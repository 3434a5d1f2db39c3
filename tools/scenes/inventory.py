"""The inventory panel of every level, the player's weapons, and the pickups and targets placed in levels.

The item icons are drawn here too (content/ui/items/), from the same table as the models, so an
item looks the same in the level, in its cell and in the pick-up preview."""

import struct
import zlib

from scenes.base import BUTTON, CLICK, MARKER, call, comp, output

# Levels that get the full set of pickups and a few targets near the start; a level that lays out
# its own pickups leaves this list.
STARTER_KIT_LEVELS = (2, 3, 4, 5)

HIT = "audio/hit.wav"
PICK_AT = (320, -320)

BAG_CELLS = 6
# Dedicated cells: object name, the manager's field, label.
DEDICATED = [("Melee Cell", "meleeSlot", "MELEE"), ("Handgun Cell", "HandGunSlot", "HANDGUN"),
             ("Rifle Cell", "RifleSlot", "RIFLE"), ("Shotgun Cell", "ShotGunSlot", "SHOTGUN"),
             ("Rocket Launcher Cell", "RPG", "ROCKETS"), ("Firearm Cell", "firegunSlot", "FIREARM"),
             ("Key Cell", "keySlot", "KEY")]

# The weapons hanging in the player's hand: object name, component, fields, model size, colour.
WEAPONS = {
    "handgun": ("Handgun", "Firearm", {"weaponName": "Handgun", "damage": 20, "fireRate": 0.25, "magazineSize": 12,
                                      "ammoCount": 12}, "models/weapons/handgun.glb", 1, "Handgun"),
    "rifle": ("Assault Rifle", "Firearm", {"weaponName": "Assault Rifle", "damage": 25, "fireRate": 0.1,
                                           "magazineSize": 30, "ammoCount": 30}, "models/weapons/rifle.glb", 2, "Rifle"),
    "shotgun": ("Shotgun", "Firearm", {"weaponName": "Shotgun", "damage": 12, "fireRate": 0.9, "magazineSize": 6,
                                       "ammoCount": 6, "pellets": 8, "spreadAngle": 6}, "models/weapons/shotgun.glb",
                3, "Shotgun"),
    "rocket launcher": ("Rocket Launcher", "RocketLauncher", {"weaponName": "Rocket Launcher", "magazineSize": 1,
                                                              "ammoCount": 1, "reloadTime": 2.5},
                        "models/weapons/rocket_launcher.glb", 4, "Rocket"),
}
AXE = ("models/weapons/axe.glb", 5)

# Every item's name in Chinese, Japanese, French, German, Italian and Portuguese: a pick-up announces it in
# the player's language (gloam validate reports an item that lacks one).
TRANSLATED = {
    "OLD KEY": ["旧钥匙", "古い鍵", "VIEILLE CLÉ", "ALTER SCHLÜSSEL", "VECCHIA CHIAVE", "CHAVE VELHA"],
    "MEDKIT": ["医疗包", "救急箱", "TROUSSE DE SOINS", "VERBANDSKASTEN", "KIT MEDICO", "KIT MÉDICO"],
    "ASSAULT RIFLE": ["突击步枪", "アサルトライフル", "FUSIL D'ASSAUT", "STURMGEWEHR", "FUCILE D'ASSALTO",
                      "FUZIL DE ASSALTO"],
    "FIRST AID KIT": ["急救包", "応急手当キット", "TROUSSE DE PREMIERS SECOURS", "ERSTE-HILFE-SET",
                      "KIT DI PRONTO SOCCORSO", "KIT DE PRIMEIROS SOCORROS"],
    "WATER": ["水", "水", "EAU", "WASSER", "ACQUA", "ÁGUA"],
    "CANNED FOOD": ["罐头食品", "缶詰", "CONSERVE", "KONSERVE", "CIBO IN SCATOLA", "COMIDA ENLATADA"],
    "C4": ["C4", "C4", "C4", "C4", "C4", "C4"],
    "RIFLE AMMO": ["步枪弹药", "ライフルの弾薬", "MUNITIONS DE FUSIL", "GEWEHRMUNITION", "MUNIZIONI PER FUCILE",
                   "MUNIÇÃO DE FUZIL"],
    "HANDGUN AMMO": ["手枪弹药", "拳銃の弾薬", "MUNITIONS DE PISTOLET", "PISTOLENMUNITION", "MUNIZIONI PER PISTOLA",
                     "MUNIÇÃO DE PISTOLA"],
    "SHOTGUN SHELLS": ["霰弹", "ショットガンの弾", "CARTOUCHES", "SCHROTPATRONEN", "CARTUCCE", "CARTUCHOS"],
    "HANDGUN": ["手枪", "拳銃", "PISTOLET", "PISTOLE", "PISTOLA", "PISTOLA"],
    "SHOTGUN": ["霰弹枪", "ショットガン", "FUSIL À POMPE", "SCHROTFLINTE", "FUCILE A POMPA", "ESPINGARDA"],
    "AXE": ["斧头", "斧", "HACHE", "AXT", "ASCIA", "MACHADO"],
    "ROCKET LAUNCHER": ["火箭筒", "ロケットランチャー", "LANCE-ROQUETTES", "RAKETENWERFER", "LANCIARAZZI",
                        "LANÇA-FOGUETES"],
    "Gate Key": ["大门钥匙", "門の鍵", "clé de la grille", "Torschlüssel", "chiave del cancello", "chave do portão"],
    "Bay Key": ["装卸区钥匙", "搬入口の鍵", "clé du quai", "Ladezonenschlüssel", "chiave della zona di carico",
                "chave da doca"],
    "Kitchen Key": ["厨房钥匙", "台所の鍵", "clé de la cuisine", "Küchenschlüssel", "chiave della cucina",
                    "chave da cozinha"],
    "Back Door Key": ["后门钥匙", "裏口の鍵", "clé de la porte de derrière", "Hintertürschlüssel",
                      "chiave della porta sul retro", "chave da porta dos fundos"],
}
LANGUAGE_FIELDS = ["itemName_Ch", "itemName_Jp", "itemName_Fr", "itemName_German", "itemName_It",
                   "itemName_Portugese"]

# kind: item name, class, pick-up operation, the Pick_Item field naming the object (or None), extra record
# fields, model size, colour.
ITEMS = {
    "first aid": ("FIRST AID KIT", "Medikit", "Health", "FirstAidKit", {"HealthValue": 100}, [0.4, 0.2, 0.3],
                  "#e8e8e8"),
    "water": ("WATER", "WaterBottle", "Water", "water", {}, [0.15, 0.4, 0.15], "#4a90d0"),
    "canned food": ("CANNED FOOD", "Eatable", "Food", "CannedFood", {}, [0.2, 0.25, 0.2], "#c09040"),
    "key": ("OLD KEY", "Key", "Key", None, {}, [0.25, 0.05, 0.1], "#d8b030"),
    "medkit": ("MEDKIT", "Medikit", "Medkit", None, {"HealthValue": 100}, [0.45, 0.25, 0.35], "#c03030"),
    "c4": ("C4", "C4", "C4", None, {}, [0.35, 0.15, 0.25], "#808040"),
    "rifle ammo": ("RIFLE AMMO", "RifleAmmo", "Ammo", None, {"AmmosQuantity": 30}, [0.25, 0.2, 0.15], "#6a7a40"),
    "handgun ammo": ("HANDGUN AMMO", "HandGunAmmo", "Ammo", None, {"AmmosQuantity": 24}, [0.2, 0.15, 0.15],
                     "#7a6a40"),
    "shotgun ammo": ("SHOTGUN SHELLS", "ShotGunAmmo", "Ammo", None, {"AmmosQuantity": 8}, [0.25, 0.15, 0.2],
                     "#a04030"),
    "handgun": ("HANDGUN", "HandGun", "PickHandGun", None, {}, [0.3, 0.15, 0.08], "#55585e"),
    "rifle": ("ASSAULT RIFLE", "Rifle", "PickRifle", None, {}, [0.9, 0.15, 0.1], "#3f4a3a"),
    "shotgun": ("SHOTGUN", "shotGun", "PickShotGun", None, {}, [0.95, 0.12, 0.1], "#5a4030"),
    "axe": ("AXE", "Melee", "PickMelee", None, {}, [0.7, 0.08, 0.2], "#8a7050"),
}
WEAPON_OF = {"handgun": "handgun", "rifle": "rifle", "shotgun": "shotgun", "rocket launcher": "rocket launcher",
             "axe": "axe"}

# The full set, in the order it is laid out: two rows either side of the walk ahead of the start.
KIT = ["handgun", "handgun ammo", "medkit", "first aid", "rifle", "rifle ammo", "shotgun", "shotgun ammo",
       "rocket launcher", "rocket ammo", "axe", "key", "water", "canned food", "c4"]
ROW_SPACING = 2.5
ROW_SIDE = 1.8


ICON = 64
ICON_BACK = (36, 38, 46, 255)
ICON_EDGE = (70, 74, 86, 255)
EMPTY_ICON = "ui/items/empty.png"


def icon_path(kind):
    return "ui/items/%s.png" % kind.replace(" ", "_")


def hex_colour(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


def write_icon(path, paint):
    """A 64 x 64 picture: the cell's dark ground and frame, then paint(put) draws on it."""
    pixels = [[ICON_EDGE if min(x, y, ICON - 1 - x, ICON - 1 - y) < 2 else ICON_BACK for x in range(ICON)]
              for y in range(ICON)]

    def put(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(ICON, y1)):
            for x in range(max(0, x0), min(ICON, x1)):
                pixels[y][x] = colour
    paint(put)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", ICON, ICON, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(output(path), "wb") as f:
        f.write(png)


def paint_item(kind, colour):
    """What each kind looks like in its icon: a cross on the kits, rounds for ammunition, guns side on."""
    # Lighter than the model, so dark metal still shows on the cell's dark ground.
    c = tuple(int(v + (255 - v) * 0.45) for v in hex_colour(colour)[:3]) + (255,)
    light = (230, 230, 230, 255)
    red = (200, 40, 40, 255)

    def paint(put):
        if kind in ("medkit", "first aid"):
            put(12, 18, 52, 48, c)
            put(28, 22, 36, 44, red if kind == "first aid" else light)
            put(21, 29, 43, 37, red if kind == "first aid" else light)
        elif kind.endswith("ammo"):
            for i in range(4 if kind != "rocket ammo" else 2):
                w = 8 if kind != "rocket ammo" else 14
                x = 12 + i * (w + 3)
                put(x, 22, x + w, 48, c)
                put(x + 1, 16, x + w - 1, 22, (200, 170, 90, 255))
        elif kind in ("handgun", "rifle", "shotgun", "rocket launcher"):
            length = {"handgun": 30, "rifle": 48, "shotgun": 50, "rocket launcher": 52}[kind]
            thick = 12 if kind == "rocket launcher" else 8
            x0 = (ICON - length) // 2
            put(x0, 24, x0 + length, 24 + thick, c)
            put(x0 + 4, 24 + thick, x0 + 12, 46, c)
        elif kind == "axe":
            put(30, 10, 35, 54, (130, 100, 70, 255))
            put(35, 12, 50, 26, (170, 170, 175, 255))
        elif kind == "key":
            put(10, 24, 26, 40, c)
            put(15, 29, 21, 35, ICON_BACK)
            put(26, 29, 54, 35, c)
            put(46, 35, 50, 42, c)
            put(38, 35, 42, 40, c)
        elif kind == "water":
            put(24, 18, 40, 52, c)
            put(28, 11, 36, 18, light)
        elif kind == "canned food":
            put(18, 18, 46, 48, c)
            put(18, 26, 46, 38, light)
        else:
            put(14, 20, 50, 46, c)
            put(20, 26, 44, 32, (60, 60, 60, 255))
            put(28, 16, 31, 20, red)
    return paint


def write_icons():
    write_icon(EMPTY_ICON, lambda put: None)
    for kind, entry in ITEMS.items():
        write_icon(icon_path(kind), paint_item(kind, entry[6]))
    write_icon(icon_path("rocket launcher"), paint_item("rocket launcher", "#4d5a3c"))
    write_icon(icon_path("rocket ammo"), paint_item("rocket ammo", "#6a5a30"))


def selection_frame(s, panel):
    """Four bars just outside a cell's edge; the manager moves the frame onto the selected cell."""
    frame = s.add("Selection Frame", panel, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                                                  sizeDelta=[16, 16])], active=False)
    for side, low, high, size in [("Top", [0, 1], [1, 1], [0, 8]), ("Bottom", [0, 0], [1, 0], [0, 8]),
                                  ("Left", [0, 0], [0, 1], [8, 0]), ("Right", [1, 0], [1, 1], [8, 0])]:
        s.add("Selection Frame " + side, frame, [comp("RectTransform", anchorMin=low, anchorMax=high, sizeDelta=size),
                                                 comp("Image", color=MARKER, raycastTarget=False)])
    return frame


def inventory_panel(s, refs):
    """Adds the inventory panel, the weapons and the HUD pieces to a level scene; returns fields for the
    level's gamecontroller. Adds the ids that item() and target() need to refs."""
    ui, hud, player = refs["ui"], refs["hud"], refs["player"]
    write_icons()

    holder = s.place(s.add("Inventory", ui, [s.rect(stretch=True), comp("Manager"), comp("AudioSource", clip=CLICK)]),
                     "templates/InventoryPanel.json")
    panel = s.panel("Inventory Panel", holder)
    s.label("Inventory Title", panel, "INVENTORY", at=(0, 470), font_size=54, key="hud.inventory")
    error = s.add("Inventory Error", panel, [s.rect(at=(0, 380), size=(1400, 70)),
                                             comp("Text", text="", fontSize=36, alignment="MiddleCenter",
                                                  color="#ff5a4a"),
                                             comp("RemoveText")])

    preview = s.place(s.panel("Pickup Preview", ui, colour="#000000ff"), "templates/PickupPreview.json")
    s.label("Preview Title", preview, "PICKED UP", at=(0, 380), font_size=48, key="inventory.picked_up")
    picture = s.image("Preview Picture", preview, at=(0, -10), size=(320, 320), colour="#ffffff")
    # Every cell shows its item here; exported, so the inventory template's cells name it themselves.
    s.export(picture, "PickupPicture")

    def cell(name, at, label=None):
        oid = s.add(name, panel, [s.rect(at=at, size=(170, 170)),
                                  comp("Image", color="#ffffff", sprite=EMPTY_ICON), comp("Button", onClick=[]),
                                  comp("slots", ItemImage=picture, Empty=True, defaultIcon=EMPTY_ICON)])
        s.field(oid, "Button", "onClick", [call(oid, "slots", "CheckSlot"), call(holder, "Manager", "PlayClick")])
        if label:
            s.label(name + " Label", oid, label, at=(0, -110), size=(200, 40), font_size=22,
                    key="inventory." + label.lower())
        return oid

    s.label("Bag Title", panel, "BAG", at=(-820, 140), size=(200, 60), font_size=30, key="inventory.bag")
    bag = [cell("Bag Cell %d" % (i + 1), (-560 + 224 * i, 140)) for i in range(BAG_CELLS)]
    manager = {"inventorySlots": bag, "Inventory": panel, "errorLine": error, "Maincamera": refs["camera"],
               "myAudio": holder, "ToDisableGUI": [hud], "openCloseSound": CLICK, "mouseClick": CLICK,
               "mouseHover": CLICK, "pick": CLICK, "itemDestorySound": CLICK, "empty": HIT, "err": HIT}
    for i, (name, field, label) in enumerate(DEDICATED):
        manager[field] = cell(name, (-672 + 224 * i, -130), label)
    manager["selectionFrame"] = selection_frame(s, panel)
    for i, (name, text, method, key) in enumerate([("Use", "USE", "UseItem", "hud.use"),
                                                   ("Drop", "DROP", "DestroyItem", "inventory.drop"),
                                                   ("Close", "CLOSE", "CloseInventory", "common.close")]):
        b = s.button("Inventory " + name, panel, text, [call(holder, "Manager", method)], at=(-400 + 400 * i, -400),
                     key=key)
        if name == "Close":
            s.shortcut(b, "Pause")  # Escape closes the panel as it closes the other panels
    for k, v in manager.items():
        s.field(holder, "Manager", k, v)

    pickup = s.add("Pickups", components=[comp("Pick_Item", slots=bag[0], gameplaybuttons=[hud])])
    s.shortcut(s.button("Preview Close", preview, "OK", [call(pickup, "Pick_Item", "TimeRecover"),
                                                         call(preview, "GameObject", "setActive", False),
                                                         call(hud, "GameObject", "setActive", True)],
                        at=(0, -280), key="common.ok"), "Pause")

    # The player's weapons hang in the rig's right hand, or in front of the first-person camera
    # in a rig without one; the hand's flash and sound serve every gun.
    hand = refs.get("hand") or find(s, "Right Hand", refs["fps"]) or refs["fps"]
    flash = refs.get("muzzle_flash") or find(s, "Muzzle Flash", hand)
    # Shots leave the eyes along the view, where the crosshair points, not the gun's side.
    feel = {"aimReference": refs["fps"]}
    if flash:
        feel["muzzleFlash"] = flash
    if any(c["type"] == "AudioSource" for c in s.objects[hand - 1]["components"]):
        feel["shotSource"] = hand
    # With first-person arms, each weapon rides their "Weapon" joint and plays its clips on them.
    arms = refs.get("arms")

    def held(gun, model, number, fire, reload=""):
        if arms:
            s.component(gun, comp("BoneFollower", animator=arms, bone="Weapon"))
            s.field(gun, s.objects[gun - 1]["components"][0]["type"], "animation",
                    {"arms": arms, "weapon": number, "fireState": fire, "reloadState": reload})
        drawn = s.add(s.objects[gun - 1]["name"] + " Model", gun, components=[comp("MeshRenderer", model=model)])
        if arms:  # held by the first-person arms, the weapon shows with them
            swap = next(c for c in s.objects[player - 1]["components"] if c["type"] == "CameraSwap")
            swap["fields"]["firstPersonOnly"].append(drawn)

    weapons = {}
    for kind, (name, type_name, fields, model, number, clips) in WEAPONS.items():
        gun = s.add(name, hand, active=False, position=[0.25, -0.25, 0.55],
                    components=[comp(type_name, **fields, **feel)])
        held(gun, model, number, clips + "Fire", clips + "Reload")
        weapons[kind] = gun
    axe = s.add("Axe", hand, active=False, position=[0.3, -0.2, 0.6],
                components=[comp("MeleeWeapon", owner=player, hitRadius=1.2)])
    held(axe, *AXE, "AxeSwing")
    weapons["axe"] = axe

    message = s.label("Pickup Message", ui, "", at=(0, 290), size=(1600, 70), font_size=40)
    fire = find(s, "Fire Button", hud)
    if not fire:
        raise KeyError("the level's HUD has no Fire Button for the shoot button's picture and press")
    aim = s.add("Aim Button", hud, [s.rect(at=(320, -200), size=(160, 90)), comp("Image", color=BUTTON),
                                    comp("InputButton", buttonName="Aim")], active=False)
    s.label("Aim Button Label", aim, "AIM", stretch=True, font_size=30, key="hud.aim")
    reload_button = s.button("Reload Button", hud, "RELOAD", [call(player, "Shooter", "Reload")], at=(320, -80),
                             size=(160, 90), active=False, key="hud.reload")
    placeholder = s.image("Weapon Placeholder", hud, at=(760, 300), size=(120, 120), colour="#ffffffff",
                          sprite=EMPTY_ICON)
    inventary = s.add("Inventary Button", hud, [s.rect(at=(-760, 160), size=(220, 90)), comp("Image", color=BUTTON),
                                                comp("InputButton", buttonName="Inventary")])
    s.label("Inventary Button Label", inventary, "INVENTORY", stretch=True, font_size=30, key="hud.inventory")

    for c in [comp("Shooter"),
              comp("AmmoStore", ammoList=[{"weaponName": w, "count": 0}
                                          for w in ["Assault Rifle", "Handgun", "Shotgun", "Rocket Launcher"]]),
              comp("ShooterMeleeInput"),
              comp("WeaponInventory", HandGun=weapons["handgun"], Rifle=weapons["rifle"], Shotgun=weapons["shotgun"],
                   RPG=weapons["rocket launcher"], AimButton=aim, ReloadButton=reload_button, ShooterManager=player,
                   storyMode=True, PickGunFromStart="none", GunsPlaceHolderImage=placeholder,
                   ShootButtonImage=fire, handsImage=EMPTY_ICON, meleeImage=icon_path("axe"),
                   handGunImage=icon_path("handgun"), RifleImage=icon_path("rifle"),
                   ShotGunImage=icon_path("shotgun"), RPGImage=icon_path("rocket launcher")),
              comp("UI_Manager", mainText=message)]:
        s.component(player, c)
    if arms:
        s.field(player, "WeaponInventory", "anim", arms)  # the equip trigger plays on the arms

    # The HUD pieces a panel hides and resume shows again; aim and reload follow the weapon instead.
    refs.update({"pickup": pickup, "weapons": weapons, "message": message, "hud_objects": [inventary, placeholder]})
    level = int(s.name[len("Level"):])
    if level == 2 and level in STARTER_KIT_LEVELS:
        # South of the house: the rows run east along the front, the boards stand to the west.
        starter_kit(s, refs, [-2, 1, -12], forward=(1, 0),
                    targets=[([-8, 0.95, -12], 90), ([-7, 0.95, -16], 60), ([-7, 0.95, -8], 120)])
    elif level in STARTER_KIT_LEVELS:
        starter_kit(s, refs, s.objects[player - 1]["transform"]["position"])
    return {"weaponInventory": player}


def find(s, name, parent):
    """The id of the object of that name under parent, or None."""
    for o in s.objects:
        if o["name"] == name and o.get("parent") == parent:
            return o["id"]
    return None


def starter_kit(s, refs, origin, forward=(0, 1), targets=None):
    """Every kind of pickup in two rows either side of a walk from origin along forward (x, z), and
    targets: (position, yaw) pairs, by default three boards beyond the rows."""
    x, _, z = origin
    fx, fz = forward
    for i, kind in enumerate(KIT):
        side = -ROW_SIDE if i % 2 == 0 else ROW_SIDE
        ahead = ROW_SPACING * (i // 2 + 1)
        # Left of the walk is forward turned a quarter anticlockwise seen from above.
        item(s, refs, kind, [x + fx * ahead + fz * side, 0, z + fz * ahead - fx * side])
    if targets is None:
        far = ROW_SPACING * (len(KIT) // 2 + 1) + 3
        targets = [([x + fx * far, 0.95, z + fz * far], 0),
                   ([x + fx * (far - 6) - fz * 4.5, 0.95, z + fz * (far - 6) + fx * 4.5], 0),
                   ([x + fx * (far - 6) + fz * 4.5, 0.95, z + fz * (far - 6) - fx * 4.5], 0)]
    for position, yaw in targets:
        target(s, position, yaw)


def item(s, refs, kind, position, name=None, door=None):
    """One pickup lying at position in a level scene: its model, its reach zone and its pick button. Returns its
    id. name replaces the item's own (a key's name is what its door asks for); door is the object a key unlocks."""
    hud, player, pickup = refs["hud"], refs["player"], refs["pickup"]
    if kind == "rocket launcher":
        own, type_name, colour, size = "ROCKET LAUNCHER", "RPG", "#4d5a3c", [1.1, 0.18, 0.18]
    elif kind == "rocket ammo":
        own, type_name, colour, size = "ROCKETS", None, "#6a5a30", [0.5, 0.15, 0.15]
    else:
        own, type_name, operation, field, extra, size, colour = ITEMS[kind]
    name = name or own
    title = name.title()
    if type_name:
        record = {"itemName": name, "itemInfo": name, "itemType": type_name, "Distance": 1.0,
                  "itemIcon": icon_path(kind)}
        if kind in ITEMS:
            record.update(extra)
        for lang_field, text in zip(LANGUAGE_FIELDS, TRANSLATED[name]):
            record[lang_field] = text
        if kind in WEAPON_OF:
            record["WeaponTarget"] = refs["weapons"][WEAPON_OF[kind]]
        if door is not None:
            record["TargetObject"] = door
        components = [comp("Items", **record)]
    else:
        components = [comp("AmmoCollect", weaponName="Rocket Launcher", ammoAmount=2)]
    oid = s.place(s.add(title + " Pickup", position=position, components=components),
                  "templates/pickups/%s.json" % kind.title().replace(" ", ""))
    s.add(title + " Model", oid, position=[0, size[1] / 2, 0], scale=size,
          components=[comp("MeshRenderer", mesh="Box", material={"color": colour})])

    # E (or the pad's Y) clicks it before a door's button or USE.
    button = s.shortcut(s.button("Pick " + title + " Button", hud, "PICK", [], at=PICK_AT, size=(200, 90),
                                 active=False, key="hud.pick"), "Interact", priority=2)
    zone = s.add(title + " Zone", oid, position=[0, 0.8, 0],
                 components=[comp("BoxCollider", isTrigger=True, size=[1.6, 2, 1.6]),
                             comp("Objectivetrigger", pickItem=pickup,
                                  onTriggerEnter=[call(button, "GameObject", "setActive", True)],
                                  onTriggerExit=[call(button, "GameObject", "setActive", False)])])
    # The button names its own item first, so two reach zones touching at once cannot swap them.
    if kind == "rocket launcher":
        calls = [call(oid, "Items", "AddRPG"),
                 call(player, "UI_Manager", "ShowTextInfo", "YOU GOT<color=red> ROCKET LAUNCHER</color>",
                      key="inventory.got_rocket_launcher"),
                 call(oid, "GameObject", "setActive", False)]
    elif kind == "rocket ammo":
        calls = [call(oid, "AmmoCollect", "AmmoPickButton"),
                 call(player, "UI_Manager", "ShowTextInfo", "YOU GOT<color=red> ROCKETS</color>",
                      key="inventory.got_rockets"),
                 call(oid, "GameObject", "setActive", False)]
    else:
        calls = [call(zone, "Objectivetrigger", "ItemObjectOnButtonPress"), call(pickup, "Pick_Item", operation)]
        if field:
            s.field(pickup, "Pick_Item", field, oid)
    calls.append(call(button, "GameObject", "setActive", False))
    s.field(button, "Button", "onClick", calls)
    return oid


def target(s, position, yaw=0):
    """A standing board, turned yaw degrees about the vertical, that shots and blasts knock down; returns its id."""
    n = sum(1 for o in s.objects if o["name"].startswith("Target ") and "parent" not in o) + 1
    name = "Target %d" % n
    oid = s.place(s.add(name, position=position, rotation=[0, yaw, 0], components=[comp("BoxCollider", size=[2, 1.8, 0.3])]),
                  "templates/Target.json")
    standing = s.add(name + " Standing", oid, scale=[2, 1.8, 0.3],
                     components=[comp("MeshRenderer", mesh="Box", material={"color": "#b8a070"})])
    s.add(name + " Bullseye", standing, position=[0, 0.1, -0.55], scale=[0.3, 0.3, 0.1],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#c02020"})])
    down = s.add(name + " Down", oid, active=False, position=[0, -0.8, 0.9], scale=[2, 0.2, 1.8],
                 components=[comp("MeshRenderer", mesh="Box", material={"color": "#8a7850"})])
    s.component(oid, comp("DamageReceiver", onReceiveDamage=[call(standing, "GameObject", "setActive", False),
                                                              call(down, "GameObject", "setActive", True)]))
    return oid
