#pragma once
// Component types for the scene tests and the scene fuzzer: one field of every value kind,
// methods of every argument kind, and a journal of what the engine called.

#include <string>
#include <vector>

#include "platform/core/Registration.h"

namespace scene_test {

std::vector<std::string>& journal();

enum class Mood { Calm = 0, Angry = 3 };
platform::EnumNames describeEnum(Mood*);

struct Blow {
    int damage = 15;
    float delay = 1;
    platform::Ref<platform::GameObject> victim;
};
void describeRecord(platform::RecordBuilder<Blow>& r);

class Marker : public platform::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

class Probe : public platform::Component {
public:
    int count = 0;
    float speed = 1;
    bool armed = false;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec2 size{0.f};
    glm::vec3 offset{0.f};
    glm::vec4 weights{0.f};
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    glm::quat aim{1.f, 0.f, 0.f, 0.f};
    platform::Color tint;
    platform::Color shade;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Probe> buddy;
    platform::Ref<platform::Transform> anchor;
    std::vector<platform::Ref<platform::GameObject>> points;
    std::vector<int> steps;
    Blow blow;
    std::vector<Blow> combo;
    platform::SceneEvent onDeath;
    platform::PrefabRef spawn;
    platform::AssetRef clip;
    platform::LayerMask mask{platform::LayerMask::kAll};
    platform::LayerMask sight;

    // What awake found: the label, the target's name and the buddy's label.
    std::string sawAtAwake;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Ping() { note("Ping"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Scale(float f);
    void Arm(bool b) { note(std::string("Arm ") + (b ? "true" : "false")); }
    void Say(const std::string& s) { note("Say " + s); }
    void Take(platform::Object* o);

private:
    void note(const std::string& what);
};

}  // namespace scene_test
