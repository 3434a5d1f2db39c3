#pragma once
// A headless world with one door built in code: the door at the origin facing +z with its pivot,
// audio source, navigation obstacle, open button and message line; the level controller; an
// inventory manager with three bag cells; and a player and an enemy to stand at the door.
// Trigger notifications are delivered by hand so that each test picks the exact moment.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "inventory/Manager.h"
#include "inventory/slots.h"
#include "level/gamecontroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace world_test {

constexpr float kFrame = 0.02f;

template <class Door>
class DoorWorld : public ::testing::Test {
protected:
    DoorWorld() {
        // In memory only: nothing of a player's stored language is touched.
        store().close();
        controller = world.createObject("Game Controller")->addComponent<gloam::gamecontroller>();

        platform::GameObject* managerObject = world.createObject("Inventory Manager");
        manager = managerObject->addComponent<gloam::Manager>();
        for (int i = 0; i < 3; ++i) {
            platform::GameObject* cell = world.createObject("Bag " + std::to_string(i), managerObject->transform());
            cell->addComponent<platform::Image>();
            bag[i] = cell->addComponent<gloam::slots>();
            manager->inventorySlots.push_back(cell);
        }

        doorObject = world.createObject("Door");
        pivot = world.createObject("Pivot", doorObject->transform());
        doorObject->addComponent<platform::AudioSource>();
        obstacle = world.createObject("Blocker", doorObject->transform())->addComponent<platform::NavMeshObstacle>();
        obstacle->carving = false;
        button = world.createObject("Open Button");
        button->setActive(false);
        message = world.createObject("Door Text")->addComponent<platform::Text>();
        door = doorObject->addComponent<Door>();
        door->pivot = pivot->transform();
        door->OpenButton = button;
        door->doorlockedText = message;

        player = makeOpener("Player", "Player");
        enemy = makeOpener("Enemy", "DoorOpenEnemy");
    }
    ~DoorWorld() override { store().close(); }

    static platform::StoredPreferences& store() { return platform::StoredPreferences::shared(); }
    void frames(int n) { world.runFrames(n, kFrame); }
    void begin() { frames(1); }

    platform::Collider* makeOpener(const std::string& name, const std::string& tag) {
        platform::GameObject* g = world.createObject(name);
        g->setTag(tag);
        return g->addComponent<platform::SphereCollider>();
    }
    // Puts the collider two metres from the door, `degrees` away from its forward direction.
    void standAt(platform::Collider* opener, float degrees) {
        const float r = glm::radians(degrees);
        opener->transform()->setPosition({2.f * std::sin(r), 0.f, 2.f * std::cos(r)});
    }
    void enter(platform::Collider* opener, float degrees) {
        standAt(opener, degrees);
        door->onTriggerEnter(opener);
    }
    void leave(platform::Collider* opener) { door->onTriggerExit(opener); }

    void fill(gloam::slots& cell, const std::string& name) {
        cell.UpdateSlots2(name, name + " info", platform::AssetRef{"ui/" + name + ".png"}, gloam::ItemClass::Key, 0,
                          0.f, nullptr, nullptr);
    }
    int emptyBagCells() const {
        int n = 0;
        for (const gloam::slots* cell : bag) n += cell->Empty ? 1 : 0;
        return n;
    }

    // Frames until the leaf stops (at most `limit`).
    void settle(int limit = 200) {
        for (int i = 0; i < limit && door->isInTransition; ++i) frames(1);
    }
    float leafAngle() const { return door->currentAngle.y; }

    platform::World world;
    platform::LogCapture log;
    gloam::gamecontroller* controller = nullptr;
    gloam::Manager* manager = nullptr;
    gloam::slots* bag[3] = {};
    platform::GameObject* doorObject = nullptr;
    platform::GameObject* pivot = nullptr;
    platform::NavMeshObstacle* obstacle = nullptr;
    platform::GameObject* button = nullptr;
    platform::Text* message = nullptr;
    Door* door = nullptr;
    platform::Collider* player = nullptr;
    platform::Collider* enemy = nullptr;
};

}  // namespace world_test
