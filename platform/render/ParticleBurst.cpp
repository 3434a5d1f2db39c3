/*
 * Plays a burst with droplet objects that are kept and reused from one play to the next. Play
 * brings their number in line with count, aims them, resets the age and runs update once; later
 * updates move and shrink them until the age reaches the lifetime, then hide them and switch the
 * object off. The droplets share one age, so they shrink and vanish together.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

GLOAM_COMPONENT(ParticleBurst, Component) {
    t.field("count", &ParticleBurst::count);
    t.field("speed", &ParticleBurst::speed);
    t.field("spread", &ParticleBurst::spread);
    t.field("lifetime", &ParticleBurst::lifetime);
    t.field("size", &ParticleBurst::size);
    t.field("gravity", &ParticleBurst::gravity);
    t.field("color", &ParticleBurst::color);
    t.method("Play", &ParticleBurst::Play);
}

void ParticleBurst::onEnable() { Play(); }

void ParticleBurst::Play() {
    // Switching the object on comes back here through onEnable, so returning keeps the burst from
    // being aimed twice.
    if (!gameObject()->activeSelf()) {
        gameObject()->setActive(true);  // onEnable plays
        return;
    }
    // Seeded on the first play only: later bursts carry on the sequence instead of repeating the
    // first.
    if (!seeded_) {
        random_.setSeed(handle().key());
        seeded_ = true;
    }
    makeDrops();
    const Transform* t = transform();
    const glm::vec3 up = t->rotation() * glm::vec3(0.f, 1.f, 0.f);
    // Two directions across `up`, for the cone around it.
    const glm::vec3 across = glm::normalize(glm::cross(up, std::abs(up.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1)));
    const glm::vec3 across2 = glm::cross(up, across);
    // A spread of 0 gives cosine 1, straight along up; 180 gives -1, the full sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.f, 180.f)));
    for (Drop& d : drops_) {
        // Uniform over the cap of the cone, at 60 to 100 % of the speed.
        const float z = random_.range(cosSpread, 1.f);
        const float a = random_.range(0.f, 6.2831853f);
        // Keeps the direction at unit length: z = 0.6 gives r = 0.8. The max stops rounding from
        // putting a negative number under the root.
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        d.position = t->position();
        const glm::vec3 dir = across * (r * std::cos(a)) + up * z + across2 * (r * std::sin(a));
        d.velocity = dir * (speed * random_.range(0.6f, 1.f));
    }
    age_ = 0.f;
    playing_ = true;
    showDrops(true);
    update();
}

void ParticleBurst::makeDrops() {
    const std::size_t wanted = std::size_t(std::max(count, 0));
    while (drops_.size() > wanted) {
        if (Transform* t = drops_.back().transform.get()) world().destroy(t->gameObject());
        drops_.pop_back();
    }
    // Droplets whose object is gone are dropped from the list, so the loop below replaces them.
    std::erase_if(drops_, [](const Drop& d) { return !d.transform; });
    while (drops_.size() < wanted) {
        GameObject* g = world().createObject(gameObject()->name() + " Drop " + std::to_string(drops_.size() + 1),
                                             transform());
        auto* shape = g->addComponent<MeshRenderer>();
        shape->mesh = PrimitiveMesh::Sphere;
        shape->material.color = color;
        shape->material.emissionColor = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.f};
        shape->castShadows = false;
        shape->receiveShadows = false;
        drops_.push_back({Ref<Transform>(g->transform())});
    }
}

void ParticleBurst::showDrops(bool shown) {
    for (Drop& d : drops_)
        if (Transform* t = d.transform.get()) t->gameObject()->setActive(shown);
}

void ParticleBurst::update() {
    if (!playing_) return;
    const float dt = world().time().deltaTime();
    if (age_ >= lifetime) {
        playing_ = false;
        showDrops(false);
        gameObject()->setActive(false);
        return;
    }
    // Full size for the first third of the life, then shrinking to nothing.
    const float left = lifetime > 0.f ? 1.f - age_ / lifetime : 0.f;
    // With lifetime 0.6 and size 0.06, age 0.2 still gives full size; age 0.4 leaves a third,
    // times 1.5 is half size, 0.03.
    const float scale = size * std::min(1.f, left * 1.5f);
    for (Drop& d : drops_) {
        Transform* t = d.transform.get();
        if (!t) continue;
        // Placed before the step below, so the call from Play shows the droplets at their starting
        // point.
        t->setPosition(d.position);
        t->setLocalScale(glm::vec3(scale));
        d.velocity.y -= gravity * dt;
        d.position += d.velocity * dt;
    }
    age_ += dt;
}

}  // namespace platform
