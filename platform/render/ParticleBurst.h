#pragma once
// A short burst of droplets: blood from a hit, sparks, grit. Whenever its object is switched on,
// or Play is called, `count` small shapes leave the object's place in a cone around its up
// direction, fall, shrink and are gone within `lifetime`; then the object switches itself off,
// so the next switch-on plays again. The droplets draw as small spheres with a faint glow of
// their own colour, so they read in the dark. Each burst draws from its own seeded sequence: the
// game's random sequence is left as it was.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class ParticleBurst : public Component {
public:
    int count = 12;
    float speed = 2.5f;     // m/s as the droplets leave
    float spread = 70.f;    // degrees of the cone's half-angle around up
    float lifetime = 0.6f;  // seconds
    float size = 0.06f;     // metres across as they leave
    float gravity = 9.81f;  // m/s² down
    Color color{0.42f, 0.02f, 0.02f, 1.f};

    void Play();
    bool playing() const { return playing_; }

    void onEnable() override;
    void update() override;

private:
    struct Drop {
        Ref<Transform> transform;
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
    };
    void makeDrops();
    void showDrops(bool shown);

    std::vector<Drop> drops_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    float age_ = 0.f;
};

}  // namespace platform
