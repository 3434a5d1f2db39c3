#pragma once
// Hands the project's layer names and non-colliding pairs to a physics world, replacing what it
// held, so queries by layer name and the collision matrix follow content/project.json.

namespace platform {

class PhysicsWorld;
class ProjectSettings;

void useProjectLayers(const ProjectSettings& settings, PhysicsWorld& physics);

}  // namespace platform
