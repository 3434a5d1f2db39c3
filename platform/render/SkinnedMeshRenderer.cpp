/*
 * Brings a character's model, skeleton and joint binding together and hands them out as one Frame
 * per call of frame(). The pose comes from a source set by hand, or else from an Animator on the
 * object or a parent. The drawable is reloaded when the model's path changes, and the binding is
 * rebuilt when the skeleton or the drawable differs from the pair last bound. Enabling enters the
 * renderer in the world's EnabledComponents list and disabling takes it out.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(SkinnedMeshRenderer, Component) {
    t.field("model", &SkinnedMeshRenderer::model);
    t.field("material", &SkinnedMeshRenderer::material);
    t.field("castShadows", &SkinnedMeshRenderer::castShadows);
    t.field("receiveShadows", &SkinnedMeshRenderer::receiveShadows);
    t.method("SetDissolveAmount", &SkinnedMeshRenderer::setDissolveAmount);
}

void SkinnedMeshRenderer::onEnable() {
    drawable();
    world().service<EnabledComponents<SkinnedMeshRenderer>>().add(*this);
}

void SkinnedMeshRenderer::onDisable() {
    if (auto* all = world().findService<EnabledComponents<SkinnedMeshRenderer>>()) all->remove(*this);
}

void SkinnedMeshRenderer::setPoseSource(const Skeleton* skeleton, const Pose* pose, const Transform* space) {
    sourceSkeleton_ = skeleton;
    sourcePose_ = pose;
    sourceSpace_ = space;
}

const ModelDrawable* SkinnedMeshRenderer::drawable() {
    if (model.path != loadedPath_) {
        // The path is remembered before loading, so a file that fails is tried and logged once
        // rather than on each frame. A changed path tries again.
        loadedPath_ = model.path;
        drawable_.reset();
        std::string error;
        if (model.path.empty())
            logError("SkinnedMeshRenderer on '", gameObject()->name(), "': no model; it draws nothing");
        else if (!(drawable_ = ModelDrawable::get(model.path, error)))
            logError("SkinnedMeshRenderer on '", gameObject()->name(), "': model: ", error, "; it draws nothing");
    }
    return drawable_.get();
}

SkinnedMeshRenderer::Frame SkinnedMeshRenderer::frame() {
    Frame f;
    f.drawable = drawable();
    if (!f.drawable) return f;

    const Skeleton* skeleton = sourceSkeleton_;
    const Transform* space = sourceSpace_;
    if (!skeleton) {
        // The search is repeated on each call while no animator is held, so one added later is
        // still picked up.
        if (!animator_) animator_ = gameObject()->getComponentInParent<Animator>();
        if (Animator* a = animator_.get()) {
            skeleton = a->skeleton();
            f.pose = &a->pose();
            space = a->transform();
        }
    } else {
        f.pose = sourcePose_;
    }
    if (!space) space = transform();
    f.space = space->localToWorld();

    if (skeleton && (skeleton != boundSkeleton_ || f.drawable != boundDrawable_)) {
        boundSkeleton_ = skeleton;
        boundDrawable_ = f.drawable;
        binding_ = SkinBinding(*f.drawable, *skeleton);
        // Inside the rebinding branch, so the warning appears once per binding and not once per
        // frame.
        if (!binding_.missing().empty()) {
            std::string names;
            for (const std::string& n : binding_.missing()) names += (names.empty() ? "" : ", ") + n;
            logWarning("SkinnedMeshRenderer on '", gameObject()->name(), "': ", model.path,
                       ": the animator's skeleton has no joint ", names, "; ",
                       binding_.missing().size() == 1 ? "it stays" : "they stay", " in the bind pose");
        }
    }
    if (!skeleton) {
        f.pose = nullptr;
        // Acts only on the change to having no skeleton, or to another drawable. Clearing
        // boundSkeleton_ makes a skeleton that returns later bind afresh.
        if (boundSkeleton_ || boundDrawable_ != f.drawable) {
            boundSkeleton_ = nullptr;
            boundDrawable_ = f.drawable;
            binding_ = SkinBinding();
        }
    }
    f.binding = &binding_;

    // Arms swing and bodies fall beyond the rest pose's box: grow it, and take in the posed joints.
    const glm::vec3 lo = f.drawable->boundsMin(), hi = f.drawable->boundsMax();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the longest side plus a quarter, used on all axes so that the box holds however the
    // body turns about its centre. A model of 1 x 2 x 0.5 gets a reach of 1.25, a cube 2.5 wide.
    const float reach = glm::max(glm::max(hi.x - lo.x, hi.y - lo.y), hi.z - lo.z) * 0.625f;
    f.boundsMin = centre - glm::vec3(reach);
    f.boundsMax = centre + glm::vec3(reach);
    glm::vec3 plo, phi;
    // Joint origins lie inside the body, so the margin makes room for the skin around them: 0.5
    // for a reach of 1.25, and at least 0.3. The union below can only enlarge the cube.
    if (binding_.posedBounds(f.pose, std::max(0.3f, reach * 0.4f), plo, phi)) {
        f.boundsMin = glm::min(f.boundsMin, plo);
        f.boundsMax = glm::max(f.boundsMax, phi);
    }
    return f;
}

}  // namespace platform
