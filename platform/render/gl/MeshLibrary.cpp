#include "platform/render/gl/MeshLibrary.h"

namespace platform {

MeshLibrary::MeshLibrary() {
    for (int i = 0; i < kPrimitiveMeshCount; ++i) meshes_[std::size_t(i)].upload(buildPrimitiveMesh(PrimitiveMesh(i)));
}

MeshLibrary::Model& MeshLibrary::model(const ModelDrawable& drawable) {
    Model& m = models_[&drawable];
    if (m.parts.empty() && !drawable.parts().empty()) {
        m.parts.resize(drawable.parts().size());
        m.images.resize(drawable.asset().data.images.size());
    }
    return m;
}

const GlMesh& MeshLibrary::part(const ModelDrawable& drawable, std::size_t index) {
    auto& slot = model(drawable).parts[index];
    if (!slot) {
        const ModelDrawPart& p = drawable.parts()[index];
        slot = std::make_unique<GlMesh>();
        slot->upload(drawable.asset().data.meshes[std::size_t(p.mesh)].primitives[std::size_t(p.primitive)]);
    }
    return *slot;
}

const GlTexture& MeshLibrary::image(const ModelDrawable& drawable, int index) {
    auto& slot = model(drawable).images[std::size_t(index)];
    if (!slot) {
        const ModelImage& src = drawable.asset().data.images[std::size_t(index)];
        const std::size_t texels = std::size_t(src.width) * std::size_t(src.height);
        std::vector<std::uint8_t> rgba(texels * 4, 255);
        // Deeper than 8 bits a channel is not kept; such a picture is drawn white.
        const bool eightBit = src.pixels.size() == texels * std::size_t(src.components);
        for (std::size_t i = 0; eightBit && i < texels; ++i)
            for (int c = 0; c < 4; ++c) {
                // Grey pictures spread over red, green and blue; alpha only where the file has it.
                const int from = src.components >= 3 ? c : (c < 3 ? 0 : 1);
                if (from < src.components) rgba[i * 4 + std::size_t(c)] = src.pixels[i * std::size_t(src.components) + std::size_t(from)];
            }
        slot = std::make_unique<GlTexture>();
        // glTF rows run top to bottom and so do its texture coordinates, so the rows go up as they are.
        slot->create(src.width, src.height, {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}, rgba.data(), true, true);
    }
    return *slot;
}

}  // namespace platform
