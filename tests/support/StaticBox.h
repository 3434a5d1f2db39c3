#pragma once
// A fixed box collider for the tests that walk, push or shoot things about a world.

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace test_support {

inline platform::GameObject* staticBox(platform::World& world, const char* name, glm::vec3 at, glm::vec3 size,
                                       bool trigger = false) {
    platform::GameObject* g = world.createObject(name);
    g->transform()->setPosition(at);
    auto* c = g->addComponent<platform::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    c->rebuild();
    return g;
}

}  // namespace test_support
