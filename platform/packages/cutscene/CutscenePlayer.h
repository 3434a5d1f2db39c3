#pragma once
// Plays named cutscenes kept as scene data: a camera flown along timed keys and given back
// where it was at the end, scene events at their times, and an end event. Cutscenes run on
// game time, so a paused game pauses them. One plays at a time; playing another stops the first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"

namespace platform {

// Where the camera is (in the world) `time` seconds into the cutscene; between keys it moves in
// a straight line and turns evenly. Keys are in time order.
struct CameraKey {
    float time = 0.f;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// A scene event raised once, `time` seconds into the cutscene.
struct CutsceneCue {
    float time = 0.f;
    SceneEvent action;
};

struct Cutscene {
    std::string name;
    Ref<Transform> camera;  // none: the cutscene leaves the camera alone
    std::vector<CameraKey> path;
    std::vector<CutsceneCue> cues;
    float length = 0.f;  // it ends at the latest of this, its last key and its last cue
    SceneEvent onEnd;

    float end() const;
};

void describeRecord(RecordBuilder<CameraKey>& r);
void describeRecord(RecordBuilder<CutsceneCue>& r);
void describeRecord(RecordBuilder<Cutscene>& r);

class CutscenePlayer : public Component {
public:
    std::vector<Cutscene> cutscenes;

    // Starts the named cutscene from its beginning. An unknown name is a warning and changes nothing.
    void Play(const std::string& name);
    // Ends the running cutscene without its end event; the camera is given back.
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    // The running cutscene's name; empty when none runs.
    std::string_view playing() const;

    void update() override;
    void onDisable() override { Stop(); }

private:
    const Cutscene* find(std::string_view name) const;
    void advance(float dt);
    void placeCamera(const Cutscene& c) const;
    void giveBackCamera(const Cutscene& c);

    int playing_ = -1;
    std::uint32_t run_ = 0;  // changes with every start and stop
    float elapsed_ = 0.f;
    std::size_t nextCue_ = 0;           // cues before it (in time order) have fired
    std::vector<std::size_t> cueOrder_;  // the running cutscene's cues by time
    glm::vec3 cameraPosition_{0.f};
    glm::quat cameraRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace platform
