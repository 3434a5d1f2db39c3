#pragma once
// Meshes in GL: the built-in shapes, uploaded when the renderer starts, and the parts and
// pictures of models, uploaded the first time one is drawn and kept.

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/ModelDrawable.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlTexture.h"

namespace platform {

class MeshLibrary {
public:
    MeshLibrary();
    const GlMesh& get(PrimitiveMesh shape) const { return meshes_[std::size_t(shape)]; }
    // The drawable's part by its index in parts().
    const GlMesh& part(const ModelDrawable& model, std::size_t part);
    // One of the model's images as a material picture (sRGB).
    const GlTexture& image(const ModelDrawable& model, int image);

private:
    struct Model {
        std::vector<std::unique_ptr<GlMesh>> parts;
        std::vector<std::unique_ptr<GlTexture>> images;
    };
    Model& model(const ModelDrawable& drawable);

    std::array<GlMesh, kPrimitiveMeshCount> meshes_;
    std::unordered_map<const ModelDrawable*, Model> models_;
};

}  // namespace platform
