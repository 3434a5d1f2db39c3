#pragma once
// A volume that carves the navigation mesh while enabled (a closed or locked door, a crate):
// agents path around it. Disabling it (the door opens) lets them through again. When its object
// moves or turns, the carve follows.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Value.h"
#include "platform/nav/NavHandles.h"

namespace platform {

enum class NavObstacleKind { Box, Capsule };
inline EnumNames describeEnum(NavObstacleKind*) { return {{"Box", 0}, {"Capsule", 1}}; }

class NavMeshObstacle : public Component {
public:
    NavObstacleKind shape = NavObstacleKind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};  // box, in the object's axes (scaled by the object)
    float radius = 0.5f;  // capsule
    float height = 2.f;   // capsule
    bool carving = true;

    bool isCarving() const { return bool(id_); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavService;
    void place();
    NavObstacleId id_;
    int serviceIndex_ = -1;
    glm::vec3 placedAt_{0.f};
    float placedYaw_ = 0.f;
};

}  // namespace platform
