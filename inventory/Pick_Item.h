#pragma once
// The level's pick-up operations, one per kind of item, bound to the pick buttons and to the
// level triggers' actions. Each stores the item in reach (bag or weapon cell), removes it from
// the level, announces it on the player's message line and freezes the game under the pick-up
// preview until TimeRecover; a pick-up that brings no preview up (a weapon whose cell is taken)
// leaves the game running. One per level scene; triggers find it by type.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inventory/PickupInReach.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace gloam {

class Items;
class Manager;
class slots;

class Pick_Item : public platform::Component, public PickupInReach {
public:
    // Which localized prefix an announcement takes.
    enum class Announcement { Key, Medkit, Rifle };

    platform::Ref<::gloam::slots> slots;  // only its ItemImage, the preview picture, is used
    platform::Ref<platform::GameObject> gameObjectToDestroy;  // the object in reach, set by the triggers
    platform::Ref<platform::GameObject> Player;               // found at start by the tag "Player"
    std::vector<platform::Ref<platform::GameObject>> gameplaybuttons;
    platform::Ref<platform::GameObject> water;
    platform::Ref<platform::GameObject> CannedFood;
    platform::Ref<platform::GameObject> apple;
    platform::Ref<platform::GameObject> FirstAidKit;
    platform::Ref<platform::GameObject> Coltammo;
    platform::Ref<platform::GameObject> G36kammo;
    platform::Ref<platform::GameObject> Glockammo;
    std::string Name;  // the item name of the last localized or record-named announcement

    void TimeRecover();
    void Health();
    void Water();
    void Food();
    void AppleFood();
    void Key();
    void Medkit();
    void C4();
    void PickHandGun();
    void PickMelee();
    void PickRifle();
    void PickShotGun();
    void Ammo();
    void AmmoGlock();
    void AmmoColt();
    void AmmoGun();
    void putInReach(platform::GameObject* object) override { gameObjectToDestroy = object; }

    // The localized announcement of a record for the current language; nullopt (and Name
    // unchanged) when the language is none of the seven.
    std::optional<std::string> localizedAnnouncement(const Items& record, Announcement kind);

    void start() override;

private:
    // The announcement of a stored record; nullopt makes none.
    using TextOf = std::function<std::optional<std::string>(const Items&)>;

    void pickToBag(const platform::Ref<platform::GameObject>& object, const char* operation,
                   const char* fullMessage, const TextOf& text, bool previewFirst = false);
    void pickWeapon(const char* operation, void (Items::*add)(), const TextOf& text, bool previewFirst = false);
    void present(const Items& record, const TextOf& text, bool previewFirst);
    TextOf localizedText(Announcement kind);
    TextOf recordNamedText(const char* colour);
    Items* recordInReach(const platform::Ref<platform::GameObject>& object, const char* operation) const;
    Manager* inventoryManager(const char* operation) const;
    void take(Items& record, void (Items::*add)());
    void announce(const std::string& text);
    void raiseGunCount();
    void showPreview();
    void freeze();
    void finish();
};

}  // namespace gloam
