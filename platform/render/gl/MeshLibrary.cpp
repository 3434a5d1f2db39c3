#include "platform/render/gl/MeshLibrary.h"

namespace platform {

MeshLibrary::MeshLibrary() {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) meshes_[std::size_t(i)].upload(buildPrimitiveMesh(PrimitiveMesh(i)));
}

}  // namespace platform
