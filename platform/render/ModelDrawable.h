#pragma once
// What the renderer needs of a model file beyond its data: each mesh primitive with the place
// its node puts it at rest, its bounds, and the joint it rides on; worked out once per file.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/ModelAsset.h"

namespace platform {

struct ModelDrawPart {
    int mesh = 0;
    int primitive = 0;
    int material = -1;  // into the model's materials; -1 plain white
    int skin = -1;      // the skin that bends it, or -1 for a rigid part
    // Rigid parts: the model-space matrix at rest, the skeleton joint of the nearest node at or
    // above theirs (-1 none), and their matrix relative to that joint at rest. Skinned parts are
    // drawn with their vertices as they are, which the bind pose (the rest pose) puts in place.
    glm::mat4 rest{1.f};
    int joint = -1;
    glm::mat4 fromJoint{1.f};
    glm::vec3 boundsMin{0.f};  // of its vertices, before `rest`
    glm::vec3 boundsMax{0.f};
};

class ModelDrawable {
public:
    explicit ModelDrawable(std::shared_ptr<const ModelAsset> asset);

    // By path in content/, shared like the model itself; null with `error` set as ModelAssets sets it.
    static std::shared_ptr<const ModelDrawable> get(const std::string& path, std::string& error);

    const ModelAsset& asset() const { return *asset_; }
    const std::shared_ptr<const ModelAsset>& assetPtr() const { return asset_; }
    const std::vector<ModelDrawPart>& parts() const { return parts_; }
    // Model space, every part at rest; empty (min above max) for a model without triangles.
    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }
    bool empty() const { return parts_.empty(); }

private:
    std::shared_ptr<const ModelAsset> asset_;
    std::vector<ModelDrawPart> parts_;
    glm::vec3 boundsMin_{1e30f};
    glm::vec3 boundsMax_{-1e30f};
};

// Box `lo`..`hi` carried through `m`, as a centre and half extents along the axes.
void transformBounds(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& centre,
                     glm::vec3& half);

}  // namespace platform
