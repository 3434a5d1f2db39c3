/*
 * Gives each test a fresh world that is fully wired before the test body runs. The constructor
 * makes the player, camera, preview and panel first, because the manager and its cells are handed
 * pointers to them, and ends with one frame. Tests then fill cells directly or through item
 * records, select them, and read the outcome from the cell, the shared preview or the manager.
 * Some of the manager's state, such as the slot label, follows only in a later frame, so tests
 * call frames() before reading it.
 */
#pragma once
// A headless world with an inventory panel built in code: a manager with three bag cells and
// the seven dedicated cells as its children, a shared pick-up preview, the error line, one HUD
// element, the main camera with its blur, and the player with health and a weapon inventory.

#include <gtest/gtest.h>

#include <string>

#include "inventory/Manager.h"
#include "inventory/slots.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBlur.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/inventory/InventoryProbes.h"

namespace inventory_test {

constexpr float kFrame = 0.02f;
inline const char* const kDefaultIcon = "ui/empty-cell.png";

class InventoryWorld : public ::testing::Test {
protected:
    InventoryWorld() {
        // The name matters as well as the tag: an item record gets no examine position when no
        // object is named Player, even if one is tagged so.
        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        character = playerObject->addComponent<platform::PlayerCharacter>();
        weapons = playerObject->addComponent<WeaponProbe>();

        camera = world.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<platform::Camera>();
        blur = camera->addComponent<platform::CameraBlur>();
        blur->setEnabled(false);

        previewPanel = world.createObject("Preview Panel");
        preview = world.createObject("Preview Image", previewPanel->transform())->addComponent<platform::Image>();
        // Hidden from the start, so a test can tell a fill that opens the panel from one that only
        // changes the picture.
        previewPanel->setActive(false);

        panel = world.createObject("Inventory");
        panel->setActive(false);
        hud = world.createObject("Joystick");
        errorLine = world.createObject("Error Line")->addComponent<platform::Text>();

        platform::GameObject* owner = world.createObject("Inventory Manager");
        owner->addComponent<platform::AudioSource>();
        manager = owner->addComponent<gloam::Manager>();
        // The manager must be assigned before this, since makeCell parents each cell to its
        // transform.
        for (int i = 0; i < 3; ++i) manager->inventorySlots.push_back(makeCell("Bag " + std::to_string(i)));
        manager->meleeSlot = makeCell("Melee Cell");
        manager->HandGunSlot = makeCell("Handgun Cell");
        manager->RifleSlot = makeCell("Rifle Cell");
        manager->ShotGunSlot = makeCell("Shotgun Cell");
        manager->RPG = makeCell("RPG Cell");
        manager->firegunSlot = makeCell("Firearm Cell");
        manager->keySlot = makeCell("Key Cell");
        manager->Maincamera = camera;
        manager->Inventory = panel;
        manager->ToDisableGUI.push_back(hud);
        manager->errorLine = errorLine;
        // The components go through one frame before a test touches them.
        frames(1);
    }

    void frames(int n) { world.runFrames(n, kFrame); }

    // The name must belong to an existing cell, as neither lookup is checked.
    gloam::slots& cell(const std::string& name) { return *world.find(name)->getComponent<gloam::slots>(); }
    gloam::slots& bag(int i) { return cell("Bag " + std::to_string(i)); }
    std::string picture(const std::string& cellName) {
        return world.find(cellName)->getComponent<platform::Image>()->sprite.path;
    }

    // Writes to the cell itself, not through the manager's add operations. Info and icon derive
    // from the name: "jack" gives "jack info" and "ui/jack.png", with ammo and health at zero.
    void fill(gloam::slots& c, gloam::ItemClass type, const std::string& name = "thing",
              platform::GameObject* door = nullptr, platform::GameObject* weapon = nullptr) {
        c.UpdateSlots(name, name + " info", platform::AssetRef{"ui/" + name + ".png"}, type, 0, 0.f, door, weapon);
    }
    void fillBag() {
        for (int i = 0; i < 3; ++i) fill(bag(i), gloam::ItemClass::Eatable, "food" + std::to_string(i));
    }
    void select(gloam::slots& c) { c.CheckSlot(); }

    platform::World world;
    platform::GameObject* playerObject = nullptr;
    platform::PlayerCharacter* character = nullptr;
    WeaponProbe* weapons = nullptr;
    platform::GameObject* camera = nullptr;
    platform::CameraBlur* blur = nullptr;
    platform::GameObject* previewPanel = nullptr;
    platform::Image* preview = nullptr;
    platform::GameObject* panel = nullptr;
    platform::GameObject* hud = nullptr;
    platform::Text* errorLine = nullptr;
    gloam::Manager* manager = nullptr;

private:
    platform::GameObject* makeCell(const std::string& name) {
        platform::GameObject* g = world.createObject(name, manager->transform());
        g->addComponent<platform::Image>()->sprite.path = kDefaultIcon;
        auto* c = g->addComponent<gloam::slots>();
        c->defaultIcon.path = kDefaultIcon;
        // The cells share one preview image, so it shows the picture of whichever was filled last.
        c->ItemImage = preview->gameObject();
        return g;
    }
};

}  // namespace inventory_test
