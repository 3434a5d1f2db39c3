#include "platform/render/gl/DrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EnabledComponents.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

constexpr std::uint64_t kTransparentBit = std::uint64_t(1) << 63;

std::uint64_t keyOf(bool transparent, PrimitiveMesh mesh, std::uint32_t texture) {
    return (transparent ? kTransparentBit : 0) | (std::uint64_t(mesh) << 32) | texture;
}

}  // namespace

DrawList::DrawList() { texturePaths_.emplace_back(); }

std::uint32_t DrawList::textureIndex(const std::string& path) {
    if (path.empty()) return 0;
    auto it = textureIds_.find(path);
    if (it != textureIds_.end()) return it->second;
    const auto id = std::uint32_t(texturePaths_.size());
    texturePaths_.push_back(path);
    textureIds_.emplace(path, id);
    return id;
}

void DrawList::build(const World& world, const Frustum& volume, const glm::vec3& eye, Purpose purpose) {
    staged_.clear();
    items_.clear();
    instances_.clear();
    batches_.clear();
    culled_ = 0;
    const auto* renderers = world.findService<EnabledComponents<MeshRenderer>>();
    if (!renderers) return;

    const bool casters = purpose == Purpose::ShadowCasters;
    for (const Ref<MeshRenderer>& ref : renderers->items()) {
        const MeshRenderer* r = ref.get();
        // A shape number set by code after the renderer was switched on is not trusted either.
        if (!r || int(r->mesh) < 0 || int(r->mesh) >= kPrimitiveMeshCount) continue;
        const Material& m = r->material;
        if (m.dissolveAmount >= 1.f) continue;
        if (casters ? !r->castShadows : m.color.a <= 0.f) continue;
        const glm::mat4& model = r->transform()->localToWorld();
        glm::vec3 lo, hi;
        primitiveBounds(r->mesh, lo, hi);
        const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.f));
        const glm::vec3 extent = (hi - lo) * 0.5f;
        const glm::vec3 half = glm::abs(glm::vec3(model[0])) * extent.x + glm::abs(glm::vec3(model[1])) * extent.y +
                               glm::abs(glm::vec3(model[2])) * extent.z;
        if (!volume.intersectsBox(centre, half)) {
            ++culled_;
            continue;
        }
        const bool transparent = !casters && m.color.a < 0.999f;
        const std::uint32_t texture = casters ? 0 : textureIndex(m.texture.path);
        const glm::vec3 d = centre - eye;
        items_.push_back({keyOf(transparent, r->mesh, texture), glm::dot(d, d), std::uint32_t(staged_.size())});
        MeshInstance& in = staged_.emplace_back();
        in.model = model;
        in.color = {m.color.r, m.color.g, m.color.b, m.color.a};
        in.emission = {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, std::max(m.dissolveAmount, 0.f)};
        in.flags = {r->receiveShadows ? 1.f : 0.f, 0.f, 0.f, 0.f};
        if (!casters) {
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normal[c], 0.f);
        }
    }

    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const bool ta = a.key & kTransparentBit, tb = b.key & kTransparentBit;
        if (ta != tb) return tb;
        if (ta) return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    for (const Item& item : items_) {
        const auto mesh = PrimitiveMesh((item.key >> 32) & 0xff);
        const auto texture = std::uint32_t(item.key & 0xffffffffu);
        const bool transparent = item.key & kTransparentBit;
        if (batches_.empty() || batches_.back().mesh != mesh || batches_.back().texture != texture ||
            batches_.back().transparent != transparent)
            batches_.push_back({mesh, texture, transparent, instances_.size(), 0});
        ++batches_.back().count;
        instances_.push_back(staged_[item.staged]);
    }
}

}  // namespace platform
