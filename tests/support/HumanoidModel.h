#pragma once
// A T-posed humanoid model (1.6 m, facing +z, feet at the origin, joints named as the humanoid
// bones) and an animator controller with its get-up states, for the ragdoll tests and benchmarks.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/ModelAsset.h"

namespace test_support {

using platform::ModelAsset;
using platform::Skeleton;

// Which joints to leave out of the humanoid.
struct Without {
    bool arms = false;
    bool hips = false;
};

inline std::shared_ptr<const ModelAsset> humanoid(Without without = {}) {
    auto a = std::make_shared<ModelAsset>();
    a->path = "models/characters/test.glb";
    Skeleton& s = a->skeleton;
    auto add = [&](const char* name, int parent, glm::vec3 at) { return s.addJoint(name, parent, {at, {1, 0, 0, 0}, {1, 1, 1}}); };
    const int root = without.hips ? add("Armature", -1, {0, 1.0f, 0}) : add("Hips", -1, {0, 1.0f, 0});
    const int spine = add("Spine", root, {0, 0.1f, 0});
    const int chest = add("Chest", spine, {0, 0.2f, 0});
    const int neck = add("Neck", chest, {0, 0.25f, 0});
    add("Head", neck, {0, 0.1f, 0});
    for (float side : {1.0f, -1.0f}) {
        const bool left = side > 0;
        const int shoulder = add(left ? "LeftShoulder" : "RightShoulder", chest, {0.05f * side, 0.2f, 0});
        if (!without.arms) {
            const int upper = add(left ? "LeftUpperArm" : "RightUpperArm", shoulder, {0.12f * side, 0, 0});
            const int lower = add(left ? "LeftLowerArm" : "RightLowerArm", upper, {0.28f * side, 0, 0});
            add(left ? "LeftHand" : "RightHand", lower, {0.25f * side, 0, 0});
        }
        const int thigh = add(left ? "LeftUpperLeg" : "RightUpperLeg", root, {0.1f * side, -0.05f, 0});
        const int shin = add(left ? "LeftLowerLeg" : "RightLowerLeg", thigh, {0, -0.45f, 0});
        const int foot = add(left ? "LeftFoot" : "RightFoot", shin, {0, -0.45f, 0});
        add(left ? "LeftToes" : "RightToes", foot, {0, -0.05f, 0.12f});
    }
    return a;
}

// A controller with the two get-up states, written where the animator can read it.
inline std::string controllerFile() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gloam-ragdoll-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({
      "parameters": [],
      "layers": [ { "name": "Base Layer", "defaultState": "Idle",
        "states": [ { "name": "Idle", "length": 1.0, "loop": true },
                    { "name": "GetUpFaceUp", "length": 1.0, "loop": false },
                    { "name": "GetUpFaceDown", "length": 1.0, "loop": false } ],
        "transitions": [] } ] })";
    return path.string();
}

}  // namespace test_support
