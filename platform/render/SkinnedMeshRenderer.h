#pragma once
// Draws a character's model bent by the pose of the Animator on its object or a parent: each
// joint of the skin follows the animator's joint of the same name, in the animator object's
// space. Without an animator, or before it has a pose, the model stands in its rest pose in its
// own object's space.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/render/Material.h"
#include "platform/render/ModelDrawable.h"
#include "platform/render/SkinBinding.h"

namespace platform {

class Animator;
class Pose;
class Skeleton;
class Transform;

class SkinnedMeshRenderer : public Component {
public:
    AssetRef model;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    void setDissolveAmount(float amount) { material.setFloat("_DissolveAmount", amount); }

    // Poses the skin from `skeleton` and `pose` (model matrices in `space`'s object space)
    // instead of an animator's, for tools and tests that pose a body by hand; all three are the
    // caller's and must outlive the renderer or be cleared with nulls.
    void setPoseSource(const Skeleton* skeleton, const Pose* pose, const Transform* space);

    // For the renderer, once per frame: binds to the animator (again when it changed), then
    // answers what the frame draws. Null drawable: nothing to draw.
    struct Frame {
        const ModelDrawable* drawable = nullptr;
        glm::mat4 space{1.f};      // world matrix of the space the parts are drawn in
        const Pose* pose = nullptr;  // null: rest pose
        const SkinBinding* binding = nullptr;
        glm::vec3 boundsMin{0.f};  // in `space`, generous enough for the pose
        glm::vec3 boundsMax{0.f};
    };
    Frame frame();

    void onEnable() override;
    void onDisable() override;

private:
    const ModelDrawable* drawable();

    std::shared_ptr<const ModelDrawable> drawable_;
    std::string loadedPath_;
    Ref<Animator> animator_;
    const Skeleton* boundSkeleton_ = nullptr;
    const ModelDrawable* boundDrawable_ = nullptr;
    SkinBinding binding_;
    const Skeleton* sourceSkeleton_ = nullptr;
    const Pose* sourcePose_ = nullptr;
    const Transform* sourceSpace_ = nullptr;
};

}  // namespace platform
