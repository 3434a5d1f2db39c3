#pragma once
// An animator controller as data: parameters, layers with their states, transitions and events,
// and the humanoid bone map. Loaded once from content/animators and shared, read-only, by every
// AnimatorInstance that plays it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorLayer.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/HumanBone.h"

namespace platform {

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
};

}  // namespace platform
