/*
 * Flattens a model's node tree into draw parts, one for each primitive with triangles under each
 * node that shows its mesh, and grows the rest-pose bounds of the whole along the way. The
 * matrices of the nodes are worked out first, because a part needs both its own and its joint's.
 * get() builds one drawable per loaded asset and shares it from a locked cache.
 */
#include "platform/render/ModelDrawable.h"

#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

glm::mat4 nodeMatrix(const ModelNode& n) {
    return glm::translate(glm::mat4(1.f), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.f), n.scale);
}

// Writes a node before its children, which read the finished matrix back from `out`. `out` must
// already have an entry per node: growing it here would leave `parent` dangling.
void placeNodes(const ModelData& data, int node, const glm::mat4& parent, std::vector<glm::mat4>& out) {
    const ModelNode& n = data.nodes[std::size_t(node)];
    out[std::size_t(node)] = parent * nodeMatrix(n);
    for (int child : n.children) placeNodes(data, child, out[std::size_t(node)], out);
}

}  // namespace

void transformBounds(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& centre,
                     glm::vec3& half) {
    centre = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.f));
    const glm::vec3 extent = (hi - lo) * 0.5f;
    // A turned box needs a larger or differently shaped one around it: a quarter turn about z
    // takes half extents (2, 1, 1) to (1, 2, 1).
    half = glm::abs(glm::vec3(m[0])) * extent.x + glm::abs(glm::vec3(m[1])) * extent.y +
           glm::abs(glm::vec3(m[2])) * extent.z;
}

ModelDrawable::ModelDrawable(std::shared_ptr<const ModelAsset> asset) : asset_(std::move(asset)) {
    const ModelData& data = asset_->data;
    std::vector<glm::mat4> global(data.nodes.size(), glm::mat4(1.f));
    for (int root : data.roots) placeNodes(data, root, glm::mat4(1.f), global);
    for (std::size_t n = 0; n < data.nodes.size(); ++n) {
        const ModelNode& node = data.nodes[n];
        if (node.mesh < 0) continue;
        int jointNode = int(n);
        // Starts at the node itself and climbs; a root's parent of -1 ends the search without a
        // joint.
        while (jointNode >= 0 && asset_->nodeJoint[std::size_t(jointNode)] < 0)
            jointNode = data.nodes[std::size_t(jointNode)].parent;
        const auto& primitives = data.meshes[std::size_t(node.mesh)].primitives;
        for (std::size_t p = 0; p < primitives.size(); ++p) {
            const ModelPrimitive& prim = primitives[p];
            if (prim.indices.empty()) continue;
            ModelDrawPart part;
            part.mesh = node.mesh;
            part.primitive = int(p);
            part.material = prim.material;
            if (prim.skinned && node.skin >= 0) {
                part.skin = node.skin;
            } else {
                part.rest = global[n];
                if (jointNode >= 0) {
                    part.joint = asset_->nodeJoint[std::size_t(jointNode)];
                    // Multiplying the joint's matrix by this gives the part's; with the joint at
                    // rest that is global[n] again.
                    part.fromJoint = glm::inverse(global[std::size_t(jointNode)]) * global[n];
                }
            }
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (const ModelVertex& v : prim.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            part.boundsMin = lo;
            part.boundsMax = hi;
            glm::vec3 centre, half;
            transformBounds(part.rest, lo, hi, centre, half);
            boundsMin_ = glm::min(boundsMin_, centre - half);
            boundsMax_ = glm::max(boundsMax_, centre + half);
            parts_.push_back(part);
        }
    }
}

std::shared_ptr<const ModelDrawable> ModelDrawable::get(const std::string& path, std::string& error) {
    static std::mutex mutex;
    static std::map<const ModelAsset*, std::shared_ptr<const ModelDrawable>> cache;
    std::shared_ptr<const ModelAsset> asset = ModelAssets::get(path, error);
    if (!asset) return nullptr;
    // Held while building too, so two threads asking for one asset share a single drawable.
    const std::lock_guard<std::mutex> lock(mutex);
    // Each entry holds its asset, so no later asset can take its address.
    auto& slot = cache[asset.get()];
    if (!slot) slot = std::make_shared<const ModelDrawable>(asset);
    return slot;
}

}  // namespace platform
