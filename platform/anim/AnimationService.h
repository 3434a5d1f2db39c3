#pragma once
// Runs every enabled Animator once per frame after the navigation step: state machines,
// animation events (calls by name on the animator's object) and the IK pass.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/WorldService.h"

namespace platform {

class Animator;

class AnimationService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Animation;
    explicit AnimationService(World&) {}

    // A controller by its path in content/, loaded once; a missing or refused file gives an empty
    // controller (its errors are logged when it is first asked for).
    std::shared_ptr<const AnimatorController> controller(const std::string& path);

    void animation(World& world, float dt) override;

private:
    friend class Animator;
    void add(Animator& a);
    void remove(Animator& a);

    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::vector<Animator*> animators_;
};

}  // namespace platform
