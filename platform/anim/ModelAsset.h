#pragma once
// A model file made ready to pose and draw: the data as read, one skeleton over every node that is
// a joint of one of its skins (with the nodes above them, so a rig under an armature node keeps
// that node's transform), and its clips on that skeleton. Shared read-only by every animator and
// renderer that names the file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/ModelData.h"

namespace platform {

struct ModelAsset {
    std::string path;  // as named in content, for messages
    ModelData data;
    Skeleton skeleton;  // parent-first; empty for a static model
    std::vector<int> nodeJoint;  // per node of `data`: its skeleton joint, or -1
    std::vector<std::vector<int>> skinJoints;  // per skin, per skin joint: its skeleton joint
    std::vector<AnimationClip> clips;  // channels on nodes outside the skeleton are dropped

    const AnimationClip* clip(std::string_view name) const;
    int clipIndex(std::string_view name) const;  // -1 when there is none of that name
};

// Builds the asset from loaded data; `path` only names it in messages.
std::shared_ptr<const ModelAsset> makeModelAsset(ModelData data, std::string path);

// Models by their path in content/, read once per process and kept. Null with `error` set (the
// file and the reason) when the file is missing or refused; a refused path is not read again.
class ModelAssets {
public:
    static std::shared_ptr<const ModelAsset> get(const std::string& path, std::string& error);
    // Forgets every model; for tests that rewrite a file.
    static void clear();
};

}  // namespace platform
