/*
 * Carves an obstacle's volume out of the navigation mesh for as long as the component is enabled.
 * Enabling and disabling only add it to and remove it from NavService, which calls place() once a
 * mesh exists and again when the object has moved or turned.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/nav/NavService.h"

namespace platform {

GLOAM_COMPONENT(NavMeshObstacle, Component) {
    t.field("shape", &NavMeshObstacle::shape);
    t.field("center", &NavMeshObstacle::center);
    t.field("size", &NavMeshObstacle::size);
    t.field("radius", &NavMeshObstacle::radius);
    t.field("height", &NavMeshObstacle::height);
    t.field("carving", &NavMeshObstacle::carving);
}

void NavMeshObstacle::onEnable() { world().service<NavService>().add(*this); }

void NavMeshObstacle::onDisable() {
    if (NavService* s = world().findService<NavService>()) s->remove(*this);
}

// Keeps the position and yaw used for this carve, because the service compares later poses with
// them.
void NavMeshObstacle::place() {
    NavMesh* mesh = world().service<NavService>().mesh();
    if (!mesh) return;
    Transform* t = transform();
    const glm::vec3 scale = t->lossyScale();
    placedAt_ = t->position();
    placedYaw_ = quatToEuler(t->rotation()).y;
    const glm::vec3 c = t->transformPoint(center);
    if (shape == NavObstacleKind::Box) {
        // The shape takes half extents and radians, while size is a full extent and placedYaw_ is
        // in degrees. Pitch and roll are not passed on.
        id_ = mesh->addObstacle(NavObstacleShape::box(c, 0.5f * size * scale, placedYaw_ * kDegToRad));
    } else {
        const float r = radius * std::max(scale.x, scale.z);
        const float h = height * scale.y;
        // A cylinder is placed by the centre of its base: a height of 2 centred at y = 1 starts at
        // y = 0.
        id_ = mesh->addObstacle(NavObstacleShape::cylinder(c - glm::vec3(0, h * 0.5f, 0), r, h));
    }
}

}  // namespace platform
