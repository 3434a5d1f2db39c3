#pragma once
// One frame's mesh draws, gathered from the enabled MeshRenderers and SkinnedMeshRenderers and
// cut to what a view volume holds, then sorted into batches of one mesh (a shape, or one part of
// a model) and one picture each so that a batch is a single instanced draw. Opaque batches come
// first, nearest objects first inside a batch; see-through objects follow, farthest first, so
// that they blend over what lies behind them. The buffers are kept from frame to frame and
// nothing is allocated once they have grown.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/ModelDrawable.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SkinBinding.h"
#include "platform/render/gl/Frustum.h"
#include "platform/render/gl/MeshInstance.h"

namespace platform {

class SkinPalettes;
class World;

struct DrawBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;  // when `model` is null
    const ModelDrawable* model = nullptr;
    std::size_t part = 0;       // into model->parts()
    std::uint32_t texture = 0;  // index into DrawList::textures(); 0 is no picture
    bool transparent = false;
    std::size_t first = 0;  // into instances()
    std::size_t count = 0;
};

// A picture by its path under content/, or one of a model's own images.
struct DrawTexture {
    std::string path;
    const ModelDrawable* model = nullptr;
    int image = -1;
};

class DrawList {
public:
    // View: everything visible in `volume`. ShadowCasters: the objects that cast shadows into it,
    // without regard to pictures or transparency.
    enum class Purpose { View, ShadowCasters };

    DrawList();
    // `palettes`: this frame's skinned renderers; null draws none.
    void build(const World& world, const Frustum& volume, const glm::vec3& eye, Purpose purpose,
               const SkinPalettes* palettes = nullptr);

    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<DrawTexture>& textures() const { return textures_; }
    // Renderers left out because they lay outside the volume.
    std::size_t culled() const { return culled_; }

private:
    struct Item {
        std::uint64_t key;
        float depth;
        std::uint32_t staged;
    };
    struct Geometry {
        const ModelDrawable* model;
        std::size_t part;
    };
    std::uint32_t textureIndex(const std::string& path);
    std::uint32_t textureIndex(const ModelDrawable& model, int image);
    std::uint32_t geometryIndex(const ModelDrawable& model, std::size_t part);
    // Stages one instance of every part of a model (the object's matrix `space`, rigid parts
    // placed by `partMatrix`), tinted by `material`; skinned parts read their joints from
    // `paletteOffset` on, each skin where `skins` puts it (null: drawn at rest).
    template <class PartMatrix>
    void addModel(const ModelDrawable& model, const glm::mat4& space, const Material& material, bool receiveShadows,
                  const glm::vec3& eye, const SkinBinding* skins, std::size_t paletteOffset, PartMatrix&& partMatrix);
    void stage(std::uint32_t geometry, std::uint32_t texture, bool transparent, const glm::mat4& model,
               const glm::vec4& color, const glm::vec4& emission, const glm::vec4& flags, const glm::vec3& eye);

    Purpose purpose_ = Purpose::View;
    std::vector<MeshInstance> staged_;
    std::vector<MeshInstance> instances_;
    std::vector<Item> items_;
    std::vector<DrawBatch> batches_;
    std::unordered_map<std::string, std::uint32_t> textureIds_;
    std::map<std::pair<const ModelDrawable*, int>, std::uint32_t> imageIds_;
    std::vector<DrawTexture> textures_;
    std::unordered_map<const ModelDrawable*, std::uint32_t> geometryBase_;
    std::vector<Geometry> geometries_;  // ids kPrimitiveMeshCount and up
    std::size_t culled_ = 0;
};

}  // namespace platform
