/*
 * Turns loaded model data into an asset to pose and draw, and keeps such assets in a process-wide
 * cache. makeModelAsset marks the nodes the skins need, adds them to the skeleton parent first,
 * then uses the resulting nodeJoint table to translate skins and clips from node numbers to joint
 * numbers. ModelAssets::get loads a file only for a path it has neither kept nor refused, and one
 * mutex guards both records.
 */
#include "platform/anim/ModelAsset.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/Paths.h"
#include "platform/render/ModelLoader.h"

namespace platform {

namespace {

JointTransform restOf(const ModelNode& n) { return JointTransform{n.translation, n.rotation, n.scale}; }

template <typename T, typename F>
KeyTrack<T> track(const ModelSampler& s, F convert) {
    KeyTrack<T> t;
    t.interpolation = s.interpolation == ModelInterpolation::Step ? Interpolation::Step : Interpolation::Linear;
    t.times = s.times;
    t.values.reserve(s.values.size());
    for (const glm::vec4& v : s.values) t.values.push_back(convert(v));
    return t;
}

}  // namespace

const AnimationClip* ModelAsset::clip(std::string_view name) const {
    const int i = clipIndex(name);
    return i < 0 ? nullptr : &clips[std::size_t(i)];
}

int ModelAsset::clipIndex(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name() == name) return int(i);
    return -1;
}

std::shared_ptr<const ModelAsset> makeModelAsset(ModelData data, std::string path) {
    auto a = std::make_shared<ModelAsset>();
    a->path = std::move(path);
    a->data = std::move(data);
    const ModelData& d = a->data;

    // Every skin joint and every node above one belongs to the skeleton.
    std::vector<bool> inSkeleton(d.nodes.size(), false);
    // The climb stops at a node already marked, because the walk that marked it also covered the
    // nodes above it.
    for (const ModelSkin& s : d.skins)
        for (int j : s.joints)
            for (int n = j; n >= 0 && !inSkeleton[std::size_t(n)]; n = d.nodes[std::size_t(n)].parent)
                inSkeleton[std::size_t(n)] = true;

    // Depth-first from the roots gives parent-first order.
    a->nodeJoint.assign(d.nodes.size(), -1);
    // The stack pops its last entry first, so roots and children are pushed in reverse to keep
    // their listed order: children 4 and 7 go on as 7, 4 and come off as 4, 7.
    std::vector<int> stack(d.roots.rbegin(), d.roots.rend());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        const ModelNode& node = d.nodes[std::size_t(n)];
        if (inSkeleton[std::size_t(n)]) {
            // A parent is popped before its children, so its joint number is already there for
            // addJoint, which refuses a parent not yet added.
            const int parent = node.parent >= 0 ? a->nodeJoint[std::size_t(node.parent)] : -1;
            a->nodeJoint[std::size_t(n)] = a->skeleton.addJoint(node.name, parent, restOf(node));
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.push_back(*it);
    }

    for (const ModelSkin& s : d.skins) {
        std::vector<int> joints;
        joints.reserve(s.joints.size());
        for (int j : s.joints) joints.push_back(a->nodeJoint[std::size_t(j)]);
        a->skinJoints.push_back(std::move(joints));
    }

    for (const ModelClip& c : d.clips) {
        AnimationClip clip(c.name);
        // Translation, rotation and scale of one joint arrive as separate channels and are
        // gathered into one entry; a second channel for the same joint and path replaces the
        // first.
        std::map<int, AnimationClip::Channels> byJoint;
        for (const ModelChannel& ch : c.channels) {
            const int joint = a->nodeJoint[std::size_t(ch.node)];
            if (joint < 0) continue;
            AnimationClip::Channels& out = byJoint[joint];
            out.joint = joint;
            const ModelSampler& s = c.samplers[std::size_t(ch.sampler)];
            switch (ch.path) {
                case ModelChannelPath::Translation:
                    out.translation = track<glm::vec3>(s, [](const glm::vec4& v) { return glm::vec3(v); });
                    break;
                case ModelChannelPath::Rotation:
                    // The sampler's value holds x, y, z, w, while glm::quat takes w first.
                    out.rotation = track<glm::quat>(s, [](const glm::vec4& v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); });
                    break;
                case ModelChannelPath::Scale:
                    out.scale = track<glm::vec3>(s, [](const glm::vec4& v) { return glm::vec3(v); });
                    break;
            }
        }
        // The loader has already checked times and counts, so no channel is refused here.
        for (auto& [joint, channels] : byJoint) clip.addChannels(std::move(channels));
        // The longer of the two wins, so a duration beyond the clip's own length is kept.
        clip.setLength(std::max(clip.length(), c.duration));
        a->clips.push_back(std::move(clip));
    }
    return a;
}

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ModelAsset>, std::less<>> models;
    std::map<std::string, std::string, std::less<>> refused;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::shared_ptr<const ModelAsset> ModelAssets::get(const std::string& path, std::string& error) {
    Cache& c = cache();
    // The lock is held through loading too, so two threads asking for the same new path read the
    // file once, and requests for other models wait meanwhile.
    std::lock_guard lock(c.mutex);
    if (auto it = c.models.find(path); it != c.models.end()) return it->second;
    if (auto it = c.refused.find(path); it != c.refused.end()) {
        error = it->second;
        return nullptr;
    }
    std::optional<ModelData> data = loadModel(contentPath(path), error);
    if (!data) {
        c.refused.emplace(path, error);
        return nullptr;
    }
    auto asset = makeModelAsset(std::move(*data), path);
    c.models.emplace(path, asset);
    return asset;
}

// Assets still held by callers live on through their shared pointers; the next get() reads the
// file again, even for a path refused before.
void ModelAssets::clear() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.models.clear();
    c.refused.clear();
}

}  // namespace platform
