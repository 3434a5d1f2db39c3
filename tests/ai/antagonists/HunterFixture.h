#pragma once
// A hunter brain on a baked floor with a player tagged "Player" on the seen layer, a ragdoll
// template, a health bar on a HUD canvas and an eye sensor; the hunter object starts inactive.
// Each hunter's fixture builds the player, adds its companions, then the rest.
// Frames are 0.02 s; the hunter starts in the first frame after wake().

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ai/squad/FieldOfView.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

inline constexpr float kHunterFrame = 0.02f;
inline constexpr int kHunterSeenLayer = 8;

template <class Brain>
class HunterFixture : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(cache); }

    // The floor and the player at (0, 0, -30); cacheName keeps parallel test runs apart.
    void buildPlayer(const std::string& cacheName) {
        using namespace platform;
        cache = std::filesystem::temp_directory_path() / (cacheName + "-" + std::to_string(::getpid()));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        NavInputGeometry floor;
        floor.addBox({0.f, -0.25f, 0.f}, {45.f, 0.25f, 45.f});
        ASSERT_TRUE(world.service<NavService>().bake(floor));

        playerObject = world.createObject("Player");
        playerObject->setTag("Player");
        playerObject->setLayer(kHunterSeenLayer);
        playerObject->transform()->setPosition({0.f, 0.f, -30.f});
        auto* body = playerObject->addComponent<CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 2.f;
        body->center = {0.f, 1.f, 0.f};
        character = playerObject->addComponent<PlayerCharacter>();
    }

    // The ragdoll template, the health bar and the hunter object named kind with its agent,
    // animator, brain and eye; the brain hunts the player with 100 hit points.
    void buildHunter(const std::string& kind, const char* controller) {
        using namespace platform;
        ragdollTemplate = world.createObject(kind + " Ragdoll");
        ragdollTemplate->setActive(false);

        GameObject* canvas = world.createObject("HUD");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        GameObject* bar = world.createObject(kind + " Health", canvas->transform());
        bar->addComponent<RectTransform>()->sizeDelta = {200.f, 20.f};
        bar->setActive(false);
        slider = bar->addComponent<Slider>();

        hunter = world.createObject(kind);
        hunter->setActive(false);
        agent = hunter->addComponent<NavMeshAgent>();
        animator = hunter->addComponent<Animator>();
        animator->controller = AssetRef{controller};
        brain = hunter->template addComponent<Brain>();
        GameObject* eye = world.createObject(kind + " Eye", hunter->transform());
        eye->transform()->setLocalPosition({0.f, 1.7f, 0.f});
        sensor = eye->addComponent<gloam::FieldOfView>();
        sensor->viewRadius = 15.f;
        sensor->viewAngle = 120.f;
        sensor->targetMask = 1u << kHunterSeenLayer;

        brain->hitPoints = 100;
        brain->dumpingInputVertical = 0.2f;
        brain->maxDistanceToWalk = 5.f;
        brain->maxDistanceToRun = 20.f;
        brain->minDistanceToAttack = 1.5f;
        brain->nextWaypointPassRadius = 1;
        brain->fieldOfView = sensor;
        brain->HealthSlider = slider;
        brain->target = playerObject->transform();
        brain->playerTargetingTime = 2.f;
        brain->adamTargetingTime = 3.f;
    }

    void wake() { hunter->setActive(true); }
    void frames(int n) { world.runFrames(n, kHunterFrame); }
    // Steps until `done` holds, at most `seconds`; returns the seconds it took.
    template <class F>
    float until(F done, float seconds) {
        float t = 0.f;
        while (!done() && t < seconds) {
            frames(1);
            t += kHunterFrame;
        }
        return t;
    }
    glm::vec3 at() const { return hunter->transform()->position(); }
    void placePlayer(const glm::vec3& p) { playerObject->transform()->setPosition(p); }
    // Two waypoints, at a and b.
    void waypointsAt(const glm::vec3& a, const glm::vec3& b) {
        using namespace platform;
        GameObject* first = world.createObject("Waypoint A");
        GameObject* second = world.createObject("Waypoint B");
        first->transform()->setPosition(a);
        second->transform()->setPosition(b);
        brain->waypointsContainer = {first->transform(), second->transform()};
    }

    std::filesystem::path cache;
    platform::World world;
    platform::GameObject* playerObject = nullptr;
    platform::PlayerCharacter* character = nullptr;
    platform::GameObject* ragdollTemplate = nullptr;
    platform::Slider* slider = nullptr;
    platform::GameObject* hunter = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::Animator* animator = nullptr;
    Brain* brain = nullptr;
    gloam::FieldOfView* sensor = nullptr;
};
