/*
 * Gathers what a view shows, or what casts shadows into it, and turns it into instanced batches.
 * build() walks the enabled MeshRenderers and then the skinned entries, drops whole renderers that
 * are hidden or outside the volume, and stages a MeshInstance per shape or model part along with a
 * small sort item. Sorting the items brings equal geometry and texture together, and a last pass
 * copies the instances into that order, opening a batch at each key change. Texture and geometry
 * indices persist between builds, while instances and batches are replaced.
 */
#include "platform/render/gl/DrawList.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/EnabledComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/SkinPalettes.h"

namespace platform {
namespace {

// Key layout: bit 63 for see-through, bits 32 to 62 for the geometry, the low 32 for the texture.
// Opaque geometry 3 with texture 5 is 0x300000005. A geometry index must stay below 2^31 or it
// would run into the top bit.
constexpr std::uint64_t kTransparentBit = std::uint64_t(1) << 63;

std::uint64_t keyOf(bool transparent, std::uint32_t geometry, std::uint32_t texture) {
    return (transparent ? kTransparentBit : 0) | (std::uint64_t(geometry) << 32) | texture;
}

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The material keeps how much of the body is left (1 whole); the shaders take how much is cut away.
float cutAway(const Material& m) { return std::clamp(1.f - m.dissolveAmount, 0.f, 1.f); }

}  // namespace

// An empty entry takes index 0, so that 0 can mean no picture and real ones start at 1.
DrawList::DrawList() { textures_.emplace_back(); }

std::uint32_t DrawList::textureIndex(const std::string& path) {
    if (path.empty()) return 0;
    auto it = textureIds_.find(path);
    if (it != textureIds_.end()) return it->second;
    const auto id = std::uint32_t(textures_.size());
    textures_.push_back({path, nullptr, -1});
    textureIds_.emplace(path, id);
    return id;
}

std::uint32_t DrawList::textureIndex(const ModelDrawable& model, int image) {
    // The current size is the slot that push_back fills if the pair is new; for a known pair it is
    // ignored.
    auto [it, added] = imageIds_.try_emplace({&model, image}, std::uint32_t(textures_.size()));
    if (added) textures_.push_back({{}, &model, image});
    return it->second;
}

std::uint32_t DrawList::geometryIndex(const ModelDrawable& model, std::size_t part) {
    // All parts of a model get consecutive indices the first time one of them is asked for, so
    // base plus part suffices afterwards. If kPrimitiveMeshCount were 6 and 10 parts were already
    // listed, a new model's base would be 16 and its part 2 would be 18.
    auto [it, added] = geometryBase_.try_emplace(&model, std::uint32_t(kPrimitiveMeshCount + geometries_.size()));
    if (added)
        for (std::size_t p = 0; p < model.parts().size(); ++p) geometries_.push_back({&model, p});
    return it->second + std::uint32_t(part);
}

void DrawList::stage(std::uint32_t geometry, std::uint32_t texture, bool transparent, const glm::mat4& model,
                     const glm::vec4& color, const glm::vec4& emission, const glm::vec4& flags, const glm::vec3& eye) {
    // Squared distance from the eye to the instance's origin. It is only compared, and squares
    // sort like the distances themselves.
    const glm::vec3 d = glm::vec3(model[3]) - eye;
    // The size is read before emplace_back below, so it is the index of the instance about to be
    // added.
    items_.push_back({keyOf(transparent, geometry, texture), glm::dot(d, d), std::uint32_t(staged_.size())});
    MeshInstance& in = staged_.emplace_back();
    in.model = model;
    in.color = color;
    in.emission = emission;
    in.flags = flags;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    // Shadow casters skip this inversion.
    if (purpose_ == Purpose::View) {
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normal[c], 0.f);
    }
}

// The caller supplies each part's matrix as a callable, so one body serves both rigid models,
// which use the rest matrix, and skinned ones, which ask their binding.
template <class PartMatrix>
void DrawList::addModel(const ModelDrawable& model, const glm::mat4& space, const Material& m, bool receiveShadows,
                        const glm::vec3& eye, const SkinBinding* skins, std::size_t paletteOffset,
                        PartMatrix&& partMatrix) {
    const bool casters = purpose_ == Purpose::ShadowCasters;
    const ModelData& data = model.asset().data;
    for (std::size_t p = 0; p < model.parts().size(); ++p) {
        const ModelDrawPart& part = model.parts()[p];
        const ModelMaterial* own = part.material >= 0 ? &data.materials[std::size_t(part.material)] : nullptr;
        const glm::vec4 color = rgba(m.color) * (own ? own->baseColor : glm::vec4(1.f));
        // build() tests only the renderer's own alpha; a part can still vanish through its model
        // material, whose alpha is multiplied in.
        if (!casters && color.a <= 0.f) continue;
        const glm::vec3 glow = glm::vec3(rgba(m.emissionColor)) + (own ? own->emissive : glm::vec3(0.f));
        // Casters all keep texture 0, so instances of one geometry share a batch whatever their
        // pictures.
        std::uint32_t texture = 0;
        if (!casters) texture = own && own->baseColorImage >= 0 ? textureIndex(model, own->baseColorImage)
                                                                : textureIndex(m.texture.path);
        const bool skinned = part.skin >= 0 && skins && paletteOffset != SkinPalettes::kNone;
        // Index of the first matrix of this part's skin in the shared palette: a renderer at 40
        // whose skin starts at 20 gives 60.
        const float palette = skinned ? float(paletteOffset + skins->skinOffset(part.skin)) : 0.f;
        const glm::vec4 flags{receiveShadows ? 1.f : 0.f, palette, skinned ? 1.f : 0.f, 0.f};
        stage(geometryIndex(model, p), texture, !casters && color.a < 0.999f, space * partMatrix(part), color,
              {glow, cutAway(m)}, flags, eye);
    }
}

void DrawList::build(const World& world, const Frustum& volume, const glm::vec3& eye, Purpose purpose,
                     const SkinPalettes* palettes) {
    // stage() and addModel() read this member, so it must be set before anything is staged.
    purpose_ = purpose;
    staged_.clear();
    items_.clear();
    instances_.clear();
    batches_.clear();
    culled_ = 0;
    const bool casters = purpose == Purpose::ShadowCasters;
    const auto skip = [&](const Material& m, bool castShadows) {
        // A body with nothing left is dropped for both purposes. Zero alpha hides only from views,
        // so such an object can still cast a shadow.
        if (cutAway(m) >= 1.f) return true;
        return casters ? !castShadows : m.color.a <= 0.f;
    };
    const auto outside = [&](const glm::mat4& space, const glm::vec3& lo, const glm::vec3& hi) {
        glm::vec3 centre, half;
        transformBounds(space, lo, hi, centre, half);
        if (volume.intersectsBox(centre, half)) return false;
        ++culled_;
        return true;
    };

    if (const auto* renderers = world.findService<EnabledComponents<MeshRenderer>>())
        for (const Ref<MeshRenderer>& ref : renderers->items()) {
            const MeshRenderer* r = ref.get();
            if (!r || skip(r->material, r->castShadows)) continue;
            const glm::mat4& space = r->transform()->localToWorld();
            // A model with parts takes the place of the primitive shape. Without one, control
            // falls through to the shape; a culled model does not.
            if (const ModelDrawable* model = r->drawable(); model && !model->empty()) {
                if (outside(space, model->boundsMin(), model->boundsMax())) continue;
                addModel(*model, space, r->material, r->receiveShadows, eye, nullptr, SkinPalettes::kNone,
                         [](const ModelDrawPart& part) { return part.rest; });
                continue;
            }
            // A shape number set by code after the renderer was switched on is not trusted either.
            if (int(r->mesh) < 0 || int(r->mesh) >= kPrimitiveMeshCount) continue;
            glm::vec3 lo, hi;
            primitiveBounds(r->mesh, lo, hi);
            if (outside(space, lo, hi)) continue;
            const Material& m = r->material;
            const bool transparent = !casters && m.color.a < 0.999f;
            const std::uint32_t texture = casters ? 0 : textureIndex(m.texture.path);
            stage(std::uint32_t(r->mesh), texture, transparent, space, rgba(m.color),
                  {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, cutAway(m)},
                  {r->receiveShadows ? 1.f : 0.f, 0.f, 0.f, 0.f}, eye);
        }

    if (palettes)
        for (const SkinPalettes::Entry& e : palettes->entries()) {
            const SkinnedMeshRenderer::Frame& f = e.frame;
            const SkinnedMeshRenderer* r = e.renderer;
            if (!f.drawable || f.drawable->empty() || skip(r->material, r->castShadows)) continue;
            if (outside(f.space, f.boundsMin, f.boundsMax)) continue;
            addModel(*f.drawable, f.space, r->material, r->receiveShadows, eye, f.binding, e.offset,
                     [&](const ModelDrawPart& part) { return f.binding->partMatrix(part, f.pose); });
        }

    // Opaque items sort by key first, which gives the longest batches, and then near to far.
    // See-through items sort by depth first, so blending order wins over batching: a far A, a
    // middle B and a near A make three batches.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const bool ta = a.key & kTransparentBit, tb = b.key & kTransparentBit;
        if (ta != tb) return tb;
        if (ta) return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    std::uint64_t lastKey = 0;
    for (const Item& item : items_) {
        // The test for empty is needed because a first key of 0 (opaque geometry 0 without a
        // picture) equals the initial lastKey.
        if (batches_.empty() || item.key != lastKey) {
            lastKey = item.key;
            DrawBatch& b = batches_.emplace_back();
            // Takes the key apart again: without the top bit, the upper half is the geometry
            // index, with primitive shapes below kPrimitiveMeshCount and model parts from there
            // up.
            const auto geometry = std::uint32_t((item.key & ~kTransparentBit) >> 32);
            if (geometry < std::uint32_t(kPrimitiveMeshCount)) {
                b.mesh = PrimitiveMesh(geometry);
            } else {
                const Geometry& g = geometries_[geometry - std::uint32_t(kPrimitiveMeshCount)];
                b.model = g.model;
                b.part = g.part;
            }
            b.texture = std::uint32_t(item.key & 0xffffffffu);
            b.transparent = item.key & kTransparentBit;
            // Taken before the instance is appended, so the batch covers first to first + count -
            // 1.
            b.first = instances_.size();
        }
        ++batches_.back().count;
        instances_.push_back(staged_[item.staged]);
    }
}

}  // namespace platform
