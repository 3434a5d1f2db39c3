/*
 * Carries out a pick-up from button press to frozen preview. An operation resolves the object's
 * Items record and the scene's Manager before it changes anything, so a failed lookup leaves the
 * level as it was. Bag items then need room, while weapons skip that test and raise the gun count.
 * The record's own Add method stores the item, the object is marked for destruction, and the text
 * function passed in by the operation builds the message. The game freezes last, and only if the
 * preview is really visible.
 */
#include "inventory/Pick_Item.h"

#include "inventory/Items.h"
#include "inventory/Manager.h"
#include "inventory/PlayerWeapons.h"
#include "inventory/slots.h"
#include "level/HudMessages.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/localization/Localization.h"

namespace gloam {

using platform::GameObject;
using platform::Ref;

GLOAM_COMPONENT(Pick_Item, platform::Component) {
    t.field("slots", &Pick_Item::slots);
    t.field("gameObjectToDestroy", &Pick_Item::gameObjectToDestroy);
    t.field("Player", &Pick_Item::Player);
    t.field("gameplaybuttons", &Pick_Item::gameplaybuttons);
    t.field("water", &Pick_Item::water);
    t.field("CannedFood", &Pick_Item::CannedFood);
    t.field("apple", &Pick_Item::apple);
    t.field("FirstAidKit", &Pick_Item::FirstAidKit);
    t.field("Coltammo", &Pick_Item::Coltammo);
    t.field("G36kammo", &Pick_Item::G36kammo);
    t.field("Glockammo", &Pick_Item::Glockammo);
    t.field("Name", &Pick_Item::Name);
    t.method("TimeRecover", &Pick_Item::TimeRecover);
    t.method("Health", &Pick_Item::Health);
    t.method("Water", &Pick_Item::Water);
    t.method("Food", &Pick_Item::Food);
    t.method("AppleFood", &Pick_Item::AppleFood);
    t.method("Key", &Pick_Item::Key);
    t.method("Medkit", &Pick_Item::Medkit);
    t.method("C4", &Pick_Item::C4);
    t.method("PickHandGun", &Pick_Item::PickHandGun);
    t.method("PickMelee", &Pick_Item::PickMelee);
    t.method("PickRifle", &Pick_Item::PickRifle);
    t.method("PickShotGun", &Pick_Item::PickShotGun);
    t.method("Ammo", &Pick_Item::Ammo);
    t.method("AmmoGlock", &Pick_Item::AmmoGlock);
    t.method("AmmoColt", &Pick_Item::AmmoColt);
    t.method("AmmoGun", &Pick_Item::AmmoGun);
}

namespace {

// The full message of the first aid kit and the water differs from every other one.
constexpr const char* kSpacedFull = " INVENTORY IS <color=yellow> FULL</color>";
constexpr const char* kFull = "INVENTORY IS FULL";

// One row per language. The language text must equal the service's languageName() exactly, and the
// member pointer selects which name field of the record is read. Each prefix leaves a colour tag
// open, which localizedAnnouncement closes after the name.
struct LanguageTexts {
    const char* language;
    std::string Items::*name;
    const char* key;
    const char* medkit;
    const char* rifle;
};

// In the order the game tests the languages.
const LanguageTexts kLanguages[] = {
    {"English", &Items::itemName, "YOU GOT <color=Yellow>", "YOU GOT <color=green>", "YOU GOT <color=red>"},
    {"Chinese", &Items::itemName_Ch, "你得到 <color=Yellow>", "你得到 <color=green>", "你得到 <color=red>"},
    {"Japanese", &Items::itemName_Jp, "あなたが得た <color=Yellow>", "あなたが得た <color=green>",
     "あなたが得た <color=red>"},
    {"French", &Items::itemName_Fr, "vous avez <color=Yellow>", "vous avez <color=green>", "vous avez <color=red>"},
    {"German", &Items::itemName_German, "du hast <color=Yellow>", "du hast <color=green>", "du hast <color=red>"},
    {"Italian", &Items::itemName_It, "tu hai <color=Yellow>", "tu hai <color=green>", "tu hai <color=red>"},
    {"Portuguese", &Items::itemName_Portugese, "você tem <color=Yellow>", "você tem <color=green>",
     "você tem <color=red>"},
};

// Wraps a constant message in the form pickToBag and pickWeapon expect, ignoring the record. Only
// the pointer is captured, so the text must outlive the returned function, as a string literal
// does.
std::function<std::optional<std::string>(const Items&)> fixedText(const char* text) {
    return [text](const Items&) { return std::optional<std::string>(text); };
}

}  // namespace

// Looked up once. If no object carries the tag, pick-ups still work, but their messages and the
// gun count are skipped with a warning.
void Pick_Item::start() { Player = world().findWithTag("Player"); }

// Undoes only the time scale of 0 set by freeze. The preview and the buttons that freeze switched
// off are not touched here.
void Pick_Item::TimeRecover() { world().time().setTimeScale(1.f); }

// ---------------------------------------------------------------- bag items

void Pick_Item::Health() {
    // Takes the object from its own FirstAidKit field. The water, food, apple and named ammo
    // operations likewise use their own fields, so putInReach has no influence on them.
    pickToBag(FirstAidKit, "Health", kSpacedFull, fixedText("YOU GOT<color=yellow> FIRST AID KIT</color>"));
}

void Pick_Item::Water() { pickToBag(water, "Water", kSpacedFull, fixedText("YOU GOT<color=yellow> WATER</color>")); }

// The final true puts the preview on screen before the message is sent.
void Pick_Item::Food() {
    pickToBag(CannedFood, "Food", kFull, fixedText("YOU GOT<color=yellow> CANNED FOOD</color>"), true);
}

void Pick_Item::AppleFood() {
    pickToBag(apple, "AppleFood", kFull, fixedText("YOU GOT<color=yellow> APPLE</color>"), true);
}

// Acts on whatever putInReach set last. In a language without a row in kLanguages the item is
// still stored and the preview still shown, but no message is sent.
void Pick_Item::Key() { pickToBag(gameObjectToDestroy, "Key", kFull, localizedText(Announcement::Key)); }

void Pick_Item::Medkit() { pickToBag(gameObjectToDestroy, "Medkit", kFull, localizedText(Announcement::Medkit)); }

// The message is in English whatever the language, because recordNamedText reads itemName and
// never asks the localization service.
void Pick_Item::C4() { pickToBag(gameObjectToDestroy, "C4", kFull, recordNamedText("yellow")); }

void Pick_Item::Ammo() { pickToBag(gameObjectToDestroy, "Ammo", kFull, recordNamedText("red")); }

void Pick_Item::AmmoGlock() {
    pickToBag(Glockammo, "AmmoGlock", kFull, fixedText("YOU GOT<color=red> GLOCK AMMO</color>"));
}

void Pick_Item::AmmoColt() {
    pickToBag(Coltammo, "AmmoColt", kFull, fixedText("YOU GOT<color=red> COLT 357 AMMO</color>"));
}

void Pick_Item::AmmoGun() { pickToBag(G36kammo, "AmmoGun", kFull, fixedText("YOU GOT<color=red> G36K AMMO</color>")); }

// The shared path of the bag items. Both lookups come first because everything after them changes
// state: once take has run, there is no way back to an untouched object.
void Pick_Item::pickToBag(const Ref<GameObject>& object, const char* operation, const char* fullMessage,
                          const TextOf& text, bool previewFirst) {
    Items* record = recordInReach(object, operation);
    if (!record) return;
    Manager* manager = inventoryManager(operation);
    if (!manager) return;
    // Checked before taking, so a full inventory leaves the object in the level. The count
    // alone is not enough: dropping from a weapon cell raises it without freeing a bag cell.
    if (manager->freeSlots <= 0 || !manager->bagHasEmptyCell()) {
        // A refusal shows this message and nothing else: no preview, no freeze, and the object can
        // be tried again later.
        announce(fullMessage);
        return;
    }
    take(*record, &Items::AddItem);
    // The record is still read here although its object was given to destroy. That works because
    // the removal waits for the end of the frame.
    present(*record, text, previewFirst);
}

// ---------------------------------------------------------------- weapons
// Weapons go to their own cells and never check for room: an occupied cell stores nothing,
// yet the object is removed and the gun still counts.

void Pick_Item::PickHandGun() {
    pickWeapon("PickHandGun", &Items::AddHandGun, fixedText("YOU GOT<color=red> HANDGUN</color>"));
}

void Pick_Item::PickMelee() { pickWeapon("PickMelee", &Items::AddMelee, recordNamedText("red")); }

void Pick_Item::PickRifle() { pickWeapon("PickRifle", &Items::AddRifle, localizedText(Announcement::Rifle), true); }

void Pick_Item::PickShotGun() { pickWeapon("PickShotGun", &Items::AddShotGun, recordNamedText("red")); }

// The weapon path. The manager is only required to exist, since the storing is done by the record
// through add. The caller must pass the Add method that fits the weapon, as nothing here compares
// it with the record.
void Pick_Item::pickWeapon(const char* operation, void (Items::*add)(), const TextOf& text, bool previewFirst) {
    Items* record = recordInReach(gameObjectToDestroy, operation);
    if (!record || !inventoryManager(operation)) return;
    take(*record, add);
    raiseGunCount();
    present(*record, text, previewFirst);
}

// ---------------------------------------------------------------- shared steps

// The rifle and the food put the preview up before their message, the rest after it.
void Pick_Item::present(const Items& record, const TextOf& text, bool previewFirst) {
    // Both orders end in freeze, which has to come after showPreview because it tests whether the
    // picture is visible. With previewFirst the sequence is preview, message, freeze; otherwise it
    // is message, preview, freeze.
    if (previewFirst) showPreview();
    if (std::optional<std::string> message = text(record)) announce(*message);
    if (previewFirst) freeze();
    else finish();
}

// The returned function keeps this and writes Name when it is called, so it must not outlive the
// component. The callers here use it up within the same pick-up.
Pick_Item::TextOf Pick_Item::localizedText(Announcement kind) {
    return [this, kind](const Items& r) { return localizedAnnouncement(r, kind); };
}

// "YOU GOT" with the record's own name, which also becomes Name.
Pick_Item::TextOf Pick_Item::recordNamedText(const char* colour) {
    return [this, colour](const Items& r) {
        Name = r.itemName;
        return std::optional<std::string>("YOU GOT <color=" + std::string(colour) + ">" + r.itemName + "</color>");
    };
}

// Scans the rows for the current language and stops at the first match. Name is written only on a
// match, so without one it keeps the previous announcement's item.
std::optional<std::string> Pick_Item::localizedAnnouncement(const Items& record, Announcement kind) {
    const std::string language = world().service<platform::Localization>().languageName();
    for (const LanguageTexts& texts : kLanguages) {
        if (language != texts.language) continue;
        Name = record.*texts.name;
        // Anything other than Key or Medkit falls through to the rifle prefix, so a new
        // Announcement value needs its own branch here and its own column in the table.
        const char* prefix = kind == Announcement::Key      ? texts.key
                             : kind == Announcement::Medkit ? texts.medkit
                                                            : texts.rifle;
        // For example, English with kind Key and an itemName of "Old Key" gives "YOU GOT
        // <color=Yellow>Old Key</color>".
        return prefix + Name + "</color>";
    }
    platform::logInfo("Pick_Item on '", gameObject()->name(), "': no texts for the language '", language,
                      "'; the pick-up of '", record.gameObject()->name(), "' is not announced");
    return std::nullopt;
}

// A pressed button may name an object already taken (the triggers keep the last one), or none:
// then nothing happens, neither preview nor freeze nor message.
Items* Pick_Item::recordInReach(const Ref<GameObject>& object, const char* operation) const {
    // The destroyRequested test covers the rest of the frame after take, when the object still
    // exists. Without it a second press in that frame would store the same item twice.
    GameObject* target = object.get();
    if (!target || target->destroyRequested()) {
        platform::logInfo("Pick_Item on '", gameObject()->name(), "': ", operation,
                          " finds no object in reach (none set or already taken); nothing is picked up");
        return nullptr;
    }
    Items* record = target->getComponent<Items>();
    if (!record)
        platform::logWarning("Pick_Item on '", gameObject()->name(), "': ", operation, " finds no item record on '",
                             target->name(), "'; nothing is picked up and the object stays");
    return record;
}

// Without a manager nothing could be stored, so the object is left where it lies.
Manager* Pick_Item::inventoryManager(const char* operation) const {
    // Searched for on each pick-up instead of being kept, so no stale pointer can remain from an
    // earlier one.
    Manager* manager = world().findObjectOfType<Manager>();
    if (!manager)
        platform::logError("Pick_Item on '", gameObject()->name(), "': ", operation,
                           " finds no inventory manager in the scene; nothing is picked up and the object stays");
    return manager;
}

// The record is stored now; the object goes at the end of the frame.
void Pick_Item::take(Items& record, void (Items::*add)()) {
    (record.*add)();
    world().destroy(record.gameObject());
}

// Delivers the text to the player object by message name. Without a player only the text is lost;
// what was already stored stays stored.
void Pick_Item::announce(const std::string& text) {
    GameObject* player = Player.get();
    if (!player) {
        platform::logWarning("Pick_Item on '", gameObject()->name(), "': no Player object; \"", text,
                             "\" is not shown");
        return;
    }
    player->sendMessage(hud_messages::kShowTextInfo, platform::Arg::ofString(text));
}

// Reaches the weapons through the PlayerWeapons interface. In WeaponInventory the call raises
// currentGuns, the limit up to which PickWeapon steps through its cycle.
void Pick_Item::raiseGunCount() {
    if (auto* weapons = Player ? Player->getComponent<PlayerWeapons>() : nullptr) {
        weapons->countCollectedGun();
        return;
    }
    platform::logWarning("Pick_Item on '", gameObject()->name(),
                         "': the player has no weapon inventory; the gun is not counted");
}

// Activates the picture itself but not its ancestors, so it can be active and still invisible when
// its panel is off. slots::UpdateSlots is what switches that panel on.
void Pick_Item::showPreview() {
    GameObject* picture = slots ? slots->ItemImage.get() : nullptr;
    if (!picture) {
        platform::logWarning("Pick_Item on '", gameObject()->name(),
                             "': slots or its ItemImage is not set; the pick-up preview is not shown");
        return;
    }
    picture->setActive(true);
}

// Only the preview's own control ends the freeze, so the game never stops without it on
// screen: a weapon whose cell was taken stores nothing, and nothing brings the preview up.
void Pick_Item::freeze() {
    // activeInHierarchy also demands active ancestors. If showPreview activated the picture but
    // its parent panel is off, this returns early and the time scale and buttons keep their state.
    GameObject* picture = slots ? slots->ItemImage.get() : nullptr;
    if (!picture || !picture->activeInHierarchy()) {
        platform::logInfo("Pick_Item on '", gameObject()->name(),
                          "': the pick-up preview is not on screen; the game goes on unfrozen");
        return;
    }
    // Unset or vanished entries in the list are skipped, so a gap does not stop the remaining
    // buttons from being hidden.
    for (const Ref<GameObject>& button : gameplaybuttons)
        if (GameObject* b = button.get()) b->setActive(false);
    world().time().setTimeScale(0.f);
}

// The usual ending, used when the message has already gone out before the preview.
void Pick_Item::finish() {
    showPreview();
    freeze();
}

}  // namespace gloam
