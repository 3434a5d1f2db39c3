// AnimatorController::bindModel: the controller's clip and mask names looked up in its model.
#include <algorithm>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ModelAsset.h"

namespace platform {
namespace {

std::string singleQuoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// Tries three sources in order: the controller's own mapping of a humanoid bone, the skeleton's,
// then a joint with literally that name. A mapped joint that the skeleton lacks does not end the
// search, so the result is negative only when the last lookup fails too.
int AnimatorController::jointFor(const Skeleton& skeleton, std::string_view name) const {
    if (const auto bone = humanBoneFromName(name)) {
        const std::string& mapped = humanoidBone(*bone);
        if (!mapped.empty())
            if (const int j = skeleton.findJoint(mapped); j >= 0) return j;
        if (const int j = skeleton.humanJoint(*bone); j >= 0) return j;
    }
    return skeleton.findJoint(name);
}

// Can run again with another model, since mask weights, motions and trees are rebuilt from the
// names. A missing name adds a problem and the loops go on, so one call lists them all.
// boundModel_ keeps the model alive while the states hold raw pointers to clips got from it.
std::vector<std::string> AnimatorController::bindModel(std::shared_ptr<const ModelAsset> model) {
    std::vector<std::string> problems;
    boundModel_ = std::move(model);
    if (!boundModel_) return problems;
    const ModelAsset& m = *boundModel_;
    const std::string inModel = " in model " + singleQuoted(model_);
    for (AnimatorLayer& layer : layers_) {
        const std::string layerPlace = name_ + ": layer " + singleQuoted(layer.name);
        layer.maskWeights.weights.clear();
        if (!layer.mask.empty()) {
            // Zero for every joint first: if no listed name is found the layer moves nothing,
            // whereas empty weights would mean the whole body.
            layer.maskWeights.weights.assign(m.skeleton.jointCount(), 0.0f);
            for (const std::string& bone : layer.mask) {
                const int joint = jointFor(m.skeleton, bone);
                if (joint < 0) {
                    problems.push_back(layerPlace + ": field 'mask': no joint " + singleQuoted(bone) + inModel);
                    continue;
                }
                const BoneMask below = BoneMask::subtree(m.skeleton, joint);
                // The larger weight is kept, so a joint below two listed bones counts once and the
                // order of the mask does not matter.
                for (std::size_t i = 0; i < below.weights.size(); ++i)
                    layer.maskWeights.weights[i] = std::max(layer.maskWeights.weights[i], below.weights[i]);
            }
        }
        for (AnimatorState& state : layer.states) {
            const std::string place = layerPlace + ", state " + singleQuoted(state.name);
            state.motion = nullptr;
            state.motionTree = BlendTree1D{};
            if (!state.clip.empty()) {
                state.motion = m.clip(state.clip);
                if (!state.motion) problems.push_back(place + ": field 'clip': no clip " + singleQuoted(state.clip) + inModel);
                else if (!state.explicitLength && state.motion->length() > 0.0f) state.length = state.motion->length();
            }
            if (state.blendTree.empty()) continue;
            BlendTree1D tree;
            // One missing clip leaves motionTree empty rather than blending across the gap; the
            // loop still runs on to report the other children.
            bool complete = true;
            for (std::size_t i = 0; i < state.blendTree.size(); ++i) {
                AnimatorBlendChild& child = state.blendTree[i];
                const AnimationClip* clip = m.clip(child.clip);
                if (!clip) {
                    problems.push_back(place + ", blend tree child " + std::to_string(i + 1) + ": field 'clip': no clip " +
                                       singleQuoted(child.clip) + inModel);
                    complete = false;
                    continue;
                }
                if (clip->length() > 0.0f) child.length = clip->length();
                tree.addChild(child.threshold, clip);
            }
            if (complete) state.motionTree = std::move(tree);
            // Needs the child lengths set above. It is the length at parameter 0; lengthAt gives
            // it for other values.
            if (!state.explicitLength) state.length = state.lengthAt(0.0f);
        }
    }
    return problems;
}

}  // namespace platform
