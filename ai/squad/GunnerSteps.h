#pragma once
// What the armed patrol (ShootingAI) and the armed zombie (ZombieAI1) do alike: finding their own
// parts and the player at start, noticing an armed player in their trigger, turning to the player
// about the vertical, the howl and growl, and firing the shared enemy bullet.

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace gloam {

class GunnerSteps {
public:
    // Fills the gunner's navmesh, aud and anim from its own object where the scene left them
    // empty, and its player and playerTransform from the object tagged "Player". Returns the
    // player's character, or null (logged, naming kind) when there is none: the gunner then idles.
    template <class Gunner>
    static platform::PlayerCharacter* bind(Gunner& g, const char* kind);

    // An object tagged "Player" entering the trigger is detected, and a threat when it holds a weapon.
    static void notice(const platform::Collider* other, bool& threat, bool& detected);
    // Turns body toward goal about the vertical by fraction; with goal at its own place it keeps its facing.
    static void turnToward(platform::Transform& body, const glm::vec3& goal, float fraction);
    static void playHowl(platform::AudioSource* aud, const platform::AssetRef& clip);
    static void playGrowl(platform::AudioSource* aud, const platform::AssetRef& clip);
    // A copy of bullet at spawn, passing through shooter.
    static void fire(platform::World& world, platform::GameObject& shooter, const platform::GameObject& bullet,
                     const platform::Transform& spawn);
};

template <class Gunner>
platform::PlayerCharacter* GunnerSteps::bind(Gunner& g, const char* kind) {
    platform::GameObject* self = g.gameObject();
    if (!g.navmesh) g.navmesh = self->template getComponent<platform::NavMeshAgent>();
    if (!g.aud) g.aud = self->template getComponent<platform::AudioSource>();
    if (!g.anim) g.anim = self->template getComponent<platform::Animator>();
    if (!g.navmesh) platform::logError(kind, " on '", self->name(), "': no NavMeshAgent on the object; it will not move");
    if (!g.anim) platform::logError(kind, " on '", self->name(), "': no Animator on the object; its poses are not shown");
    g.player = g.world().findWithTag("Player");
    if (!g.player) {
        platform::logError(kind, " on '", self->name(), "': no object tagged \"Player\"; it does nothing");
        return nullptr;
    }
    g.playerTransform = g.player->transform();
    auto* character = g.player->template getComponent<platform::PlayerCharacter>();
    if (!character)
        platform::logError(kind, " on '", self->name(), "': the player object '", g.player->name(),
                           "' has no PlayerCharacter; it does nothing");
    return character;
}

}  // namespace gloam
