/*
 * Copies layer names and the collision matrix from the settings into the physics world, names
 * first.
 */
#include "platform/scene/ProjectLayers.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ProjectSettings.h"

namespace platform {

void useProjectLayers(const ProjectSettings& settings, PhysicsWorld& physics) {
    // Cleared first, so a name may move to another layer.
    for (int layer = 0; layer < ProjectSettings::kLayerCount; ++layer) physics.setLayerName(layer, "");
    for (int layer = 0; layer < ProjectSettings::kLayerCount; ++layer)
        physics.setLayerName(layer, settings.layerName(layer));
    // Passes each unordered pair once, a layer with itself included: for 32 layers that is 528
    // calls.
    for (int a = 0; a < ProjectSettings::kLayerCount; ++a)
        for (int b = a; b < ProjectSettings::kLayerCount; ++b) physics.setLayersCollide(a, b, settings.layersCollide(a, b));
}

}  // namespace platform
