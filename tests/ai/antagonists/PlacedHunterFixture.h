#pragma once
// A hunter as levels place it: a copy of its template from the game's content on a baked floor,
// hunting a player tagged "Player" on the "Player" layer with 5000 health. Whatever it logs at
// warning level or above while it plays fails the test. Frames are 0.02 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"

template <class Brain>
class PlacedHunterFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr int kPlayerLayer = 8;

    // The content root and the baked floor; cacheName keeps parallel test runs apart.
    void buildFloor(const std::string& cacheName) {
        using namespace platform;
        cache = std::filesystem::temp_directory_path() / (cacheName + "-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const char* source = std::getenv("GLOAM_SOURCE_DIR");
        world.service<SceneManager>().setContentRoot(std::string(source ? source : ".") + "/content");
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {30.f, 0.25f, 30.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));
    }

    // The player 8 m ahead, then the hunter from templatePath at the origin hunting it; its
    // bothTarget has `targets` entries, all empty but the player at playerSlot. who names the
    // hunter in the log check.
    void placeHunter(const char* templatePath, std::size_t targets, std::size_t playerSlot, const char* who) {
        using namespace platform;
        who_ = who;
        player = world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        player->transform()->setPosition({0.f, 0.f, 8.f});
        auto* body = player->addComponent<CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 1.8f;
        body->center = {0.f, 0.9f, 0.f};
        character = player->addComponent<PlayerCharacter>();
        character->maxHealth = character->currentHealth = 5000.f;

        GameObject* original = Templates::load(world, templatePath);
        ASSERT_NE(original, nullptr);
        hunter = world.instantiate(*original, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        brain = hunter->template getComponent<Brain>();
        ASSERT_NE(brain, nullptr);
        brain->target = player->transform();
        brain->bothTarget.assign(targets, nullptr);
        brain->bothTarget[playerSlot] = player->transform();
    }
    void TearDown() override {
        for (const platform::LogLine& l : log.lines())
            EXPECT_LT(l.level, platform::LogLevel::Warning) << "logged while the " << who_ << " played: " << l.text;
        std::filesystem::remove_all(cache);
    }
    void frames(int n) { world.runFrames(n, kFrame); }

    std::filesystem::path cache;
    platform::LogCapture log;
    platform::World world;
    platform::GameObject* player = nullptr;
    platform::PlayerCharacter* character = nullptr;
    platform::GameObject* hunter = nullptr;
    Brain* brain = nullptr;

private:
    std::string who_;
};
