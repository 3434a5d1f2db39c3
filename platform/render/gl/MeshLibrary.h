#pragma once
// The built-in shapes, uploaded once when the renderer starts.

#include <array>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/gl/GlMesh.h"

namespace platform {

class MeshLibrary {
public:
    MeshLibrary();
    const GlMesh& get(PrimitiveMesh shape) const { return meshes_[std::size_t(shape)]; }

private:
    std::array<GlMesh, kPrimitiveMeshCount> meshes_;
};

}  // namespace platform
