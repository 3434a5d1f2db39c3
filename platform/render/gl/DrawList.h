#pragma once
// One frame's mesh draws, gathered from the enabled MeshRenderers and cut to what a view volume
// holds, then sorted into batches of one mesh and one picture each so that a batch is a single
// instanced draw. Opaque batches come first, nearest objects first inside a batch; see-through
// objects follow, farthest first, so that they blend over what lies behind them. The buffers
// are kept from frame to frame and nothing is allocated once they have grown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/gl/Frustum.h"
#include "platform/render/gl/MeshInstance.h"

namespace platform {

class World;

struct DrawBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::uint32_t texture = 0;  // index into DrawList::texturePaths(); 0 is no picture
    bool transparent = false;
    std::size_t first = 0;  // into instances()
    std::size_t count = 0;
};

class DrawList {
public:
    // View: everything visible in `volume`. ShadowCasters: the objects that cast shadows into it,
    // without regard to pictures or transparency.
    enum class Purpose { View, ShadowCasters };

    DrawList();
    void build(const World& world, const Frustum& volume, const glm::vec3& eye, Purpose purpose);

    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<std::string>& texturePaths() const { return texturePaths_; }
    // Renderers left out because they lay outside the volume.
    std::size_t culled() const { return culled_; }

private:
    struct Item {
        std::uint64_t key;
        float depth;
        std::uint32_t staged;
    };
    std::uint32_t textureIndex(const std::string& path);

    std::vector<MeshInstance> staged_;
    std::vector<MeshInstance> instances_;
    std::vector<Item> items_;
    std::vector<DrawBatch> batches_;
    std::unordered_map<std::string, std::uint32_t> textureIds_;
    std::vector<std::string> texturePaths_;
    std::size_t culled_ = 0;
};

}  // namespace platform
