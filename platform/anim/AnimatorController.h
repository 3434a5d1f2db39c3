#pragma once
// An animator controller as data: parameters, layers with their states, transitions and events,
// and the humanoid bone map. Loaded once from content/animators and shared, read-only, by every
// AnimatorInstance that plays it. A controller naming a model is bound to it once loaded: its
// states then know their clips and lengths, its layers their masks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorLayer.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/HumanBone.h"

namespace platform {

struct ModelAsset;
class Skeleton;

class AnimatorController {
public:
    // Both return false, log every problem found (naming the file, layer, state and field) and
    // leave the controller empty when the data is refused.
    bool load(const std::string& path);
    bool parse(std::string_view text, std::string_view nameForMessages);

    // No layers: never loaded, or refused.
    bool empty() const { return layers_.empty(); }
    // The file name given to load or parse; animators use it in their messages.
    const std::string& name() const { return name_; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int parameterIndex(std::string_view name) const;  // -1 when there is none of that name

    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, std::string_view name) const;

    // Number of events over all states; AnimationEvent::index runs from 0 to this.
    std::uint32_t eventCount() const { return eventCount_; }

    // The content path of the model whose skeleton it poses and whose clips it plays; empty when
    // its states only keep time.
    const std::string& model() const { return model_; }
    // Looks up every clip and mask name in `model` and takes the clips' lengths; each name that is
    // not there is a problem "file: layer, state: field: reason" and that state poses nothing (or
    // that mask name is left out). The model is kept alive by the controller.
    std::vector<std::string> bindModel(std::shared_ptr<const ModelAsset> model);
    // The joint of `skeleton` a humanoid bone name (through this controller's map when it maps
    // the bone, else the rig's own names) or a joint name stands for; -1 when none.
    int jointFor(const Skeleton& skeleton, std::string_view boneOrJoint) const;

    bool isHuman() const;
    // Name of the child object that plays `bone`; empty when the controller does not map it.
    const std::string& humanoidBone(HumanBone bone) const { return humanoidBones_[std::size_t(bone)]; }

private:
    friend class AnimatorControllerParser;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void clear();

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterByName_;
    std::vector<AnimatorLayer> layers_;
    std::uint32_t eventCount_ = 0;
    std::array<std::string, kHumanBoneCount> humanoidBones_;
    std::string model_;
    std::shared_ptr<const ModelAsset> boundModel_;
};

}  // namespace platform
