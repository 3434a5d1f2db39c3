#pragma once
// The built-in shapes a MeshRenderer draws, in the sizes level designers know: a box of 1 m,
// a plane of 10 x 10 m facing +y, a sphere of 1 m across, a capsule and a cylinder 2 m tall
// and 1 m across, all centred on their object.

#include "platform/core/Value.h"
#include "platform/render/MeshData.h"

namespace platform {

enum class PrimitiveMesh { Box, Plane, Sphere, Capsule, Cylinder };
inline EnumNames describeEnum(PrimitiveMesh*) {
    return {{"Box", 0}, {"Plane", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4}};
}
constexpr int kPrimitiveMeshCount = 5;

MeshData buildPrimitiveMesh(PrimitiveMesh shape);

// The shape's box in its own space, without building it (culling needs only this).
void primitiveBounds(PrimitiveMesh shape, glm::vec3& min, glm::vec3& max);

}  // namespace platform
