/*
 * Composes the test levels from boxes given as centre and half extents, and bakes them with
 * default settings, so the positions and clearances the tests expect depend on those defaults.
 */
#include "NavTestScenes.h"

#include "platform/nav/NavMeshBuilder.h"

namespace navtest {

using platform::NavInputGeometry;

NavInputGeometry openFloor() {
    NavInputGeometry geometry;
    geometry.addBox(glm::vec3(0.f, -0.25f, 0.f), glm::vec3(15.f, 0.25f, 15.f));
    return geometry;
}

NavInputGeometry floorWithWall() {
    NavInputGeometry geometry = openFloor();
    geometry.addBox(glm::vec3(0.f, 1.5f, 0.f), glm::vec3(0.5f, 1.5f, 6.f));
    return geometry;
}

NavInputGeometry twoRooms() {
    NavInputGeometry geometry;
    geometry.addBox(glm::vec3(0.f, -0.25f, 0.f), glm::vec3(15.f, 0.25f, 8.f));
    // Centre -5 and half length 3 run from z = -8 to -2; the mirrored wall leaves the doorway
    // between them.
    geometry.addBox(glm::vec3(0.f, 1.5f, -5.f), glm::vec3(0.25f, 1.5f, 3.f));
    geometry.addBox(glm::vec3(0.f, 1.5f, 5.f), glm::vec3(0.25f, 1.5f, 3.f));
    return geometry;
}

std::unique_ptr<platform::NavMesh> bake(const NavInputGeometry& geometry) {
    return platform::NavMeshBuilder::bake(geometry, platform::NavMeshSettings{});
}

}  // namespace navtest
