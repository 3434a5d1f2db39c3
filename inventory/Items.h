#pragma once
// The item record on a pickable object of a level: its name in seven languages, its class,
// icon and the values its class needs, which its add operations hand to the scene's inventory
// manager. While the player is about, it also keeps the spot in front of the camera where the
// object is held when examined.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "inventory/ItemClass.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace gloam {

class Manager;

class Items : public platform::Component {
public:
    std::string itemName;  // English; the item's identity in cells and doors
    std::string itemName_Ch;
    std::string itemName_Jp;
    std::string itemName_Fr;
    std::string itemName_German;
    std::string itemName_It;
    std::string itemName_Portugese;
    std::string itemInfo;
    ItemClass itemType = ItemClass::NONE;
    platform::AssetRef itemIcon;
    float Distance = 0.f;
    glm::vec3 startPos{0.f};
    glm::quat startRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 endPos{0.f};
    int AmmosQuantity = 0;
    platform::Ref<platform::GameObject> WeaponTarget;
    float HealthValue = 0.f;
    platform::Ref<platform::GameObject> TargetObject;
    platform::Ref<platform::GameObject> player;  // found at start by the name "Player"

    void AddItem();
    void AddHandGun();
    void AddMelee();
    void AddShotGun();
    void AddRifle();
    void AddRPG();
    void Examine();
    void RestorePos();

    void start() override;
    void update() override;

private:
    using AddOperation = void (Manager::*)(const std::string&, const std::string&, const platform::AssetRef&,
                                           ItemClass, int, float, platform::GameObject*, platform::GameObject*);
    void forward(AddOperation add, const char* operation);
};

}  // namespace gloam
