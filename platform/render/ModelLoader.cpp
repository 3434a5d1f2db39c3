/*
 * Turns glTF data, from disk or from memory, into a ModelData in the engine's axes, or refuses the
 * whole model with one message. tinygltf does the parsing; convert() then copies the result piece
 * by piece, with Reader checking the range of each accessor before its bytes are read. A broken
 * rule throws Refusal from whatever depth it is found at, and finish() turns that into the error
 * text and an empty result. Mirroring to the engine's axes comes last, so the readers before it
 * work in the file's own axes throughout.
 */
#include "platform/render/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

namespace platform {
namespace {

// Thrown with the place and the reason; loadModel adds the file.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so the code after a check can rely on what was checked.
[[noreturn]] void refuse(const std::string& where, const std::string& why) { throw Refusal(where + ": " + why); }

std::string typeName(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return "SCALAR";
        case TINYGLTF_TYPE_VEC2: return "VEC2";
        case TINYGLTF_TYPE_VEC3: return "VEC3";
        case TINYGLTF_TYPE_VEC4: return "VEC4";
        case TINYGLTF_TYPE_MAT4: return "MAT4";
        default: return "type " + std::to_string(type);
    }
}

// The component types an attribute may use; `normalized` ones must carry the normalized flag.
struct Accepts {
    // An accessor must match one entry in each of the two lists, its shape here and its number
    // format below.
    std::vector<int> types;
    std::vector<int> components;
    bool normalizedIntegers = false;  // integers are read as normalised fractions, not as counts
};

// Wider values are copied out with memcpy because `p` points into raw bytes and need not be
// aligned for the type. Normalised integers are divided by the largest value of their type, so an
// unsigned byte of 51 becomes 0.2 and 255 becomes 1.
float readComponent(const unsigned char* p, int componentType, bool normalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.f : float(p[0]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<std::int8_t>(p[0]);
            // Signed types reach one step further below zero than above it: -128 / 127 is about
            // -1.008, so it is clamped to -1. The short below does the same with -32768.
            return normalized ? std::max(v / 127.f, -1.f) : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v; std::memcpy(&v, p, 2);
            return normalized ? v / 65535.f : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v; std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.f, -1.f) : float(v);
        }
        // A float holds every whole number only up to 16777216, so vertex indices are read with
        // integers() instead.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t v; std::memcpy(&v, p, 4); return float(v); }
        // None of the Accepts lists names another type, so locate() refuses it before it gets
        // here.
        default: return 0.f;
    }
}

// Both public methods begin with locate() and then follow the Span it returns without checking
// again, so a new way of reading must go through locate() as well. The glTF model is held by
// reference and has to outlive the reader.
class Reader {
public:
    explicit Reader(const tinygltf::Model& gltf) : gltf_(gltf) {}

    // Every element of accessor `index` as floats, `components` per element.
    std::vector<float> floats(int index, const std::string& user, const Accepts& accepts, int& components) const {
        const Span span = locate(index, user, accepts);
        components = span.components;
        // The count is already bounded by the size of the buffer view, so a small file cannot ask
        // for a huge allocation by stating a large count.
        std::vector<float> out(span.count * size_t(span.components));
        for (size_t i = 0; i < span.count; ++i)
            for (int c = 0; c < span.components; ++c)
                out[i * size_t(span.components) + size_t(c)] =
                    readComponent(span.at(i, c), span.componentType, span.normalized);
        return out;
    }

    // The elements of a scalar accessor of unsigned integers, read exactly.
    std::vector<std::uint32_t> integers(int index, const std::string& user, const Accepts& accepts) const {
        const Span span = locate(index, user, accepts);
        std::vector<std::uint32_t> out(span.count);
        for (size_t i = 0; i < span.count; ++i) {
            const unsigned char* p = span.at(i, 0);
            switch (span.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = p[0]; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); out[i] = v; break; }
                // Four-byte unsigned integers are what is left, as kIndices is the list passed
                // here. Another list with signed or float types would be misread by this case.
                default: std::memcpy(&out[i], p, 4); break;
            }
        }
        return out;
    }

private:
    // Elements lie `stride` bytes apart and the components within one are packed. With a stride of
    // 32, component 2 of float element 3 is at byte 3 * 32 + 2 * 4 = 104.
    struct Span {
        const unsigned char* base = nullptr;
        size_t count = 0;
        size_t stride = 0;
        int components = 0;
        int componentSize = 0;
        int componentType = 0;
        bool normalized = false;
        const unsigned char* at(size_t i, int c) const { return base + i * stride + size_t(c) * size_t(componentSize); }
    };

    // Where accessor `index` lies, after checking that every element is within its buffer view
    // and the view within its buffer.
    Span locate(int index, const std::string& user, const Accepts& accepts) const {
        const std::string where = user + ": accessor " + std::to_string(index);
        if (index < 0 || index >= int(gltf_.accessors.size()))
            refuse(user, "accessor " + std::to_string(index) + " does not exist (the file has " +
                             std::to_string(gltf_.accessors.size()) + ")");
        const auto& acc = gltf_.accessors[size_t(index)];
        // The type tests come before any size is worked out, so the component count and size below
        // are those of a known type.
        if (std::find(accepts.types.begin(), accepts.types.end(), acc.type) == accepts.types.end())
            refuse(where, "is " + typeName(acc.type) + ", which this use does not take");
        if (std::find(accepts.components.begin(), accepts.components.end(), acc.componentType) ==
            accepts.components.end())
            refuse(where, "has component type " + std::to_string(acc.componentType) + ", which this use does not take");
        const bool isInteger = acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT;
        if (isInteger && accepts.normalizedIntegers && !acc.normalized)
            refuse(where, "holds integers that are not marked normalized");
        if (acc.sparse.isSparse) refuse(where, "is sparse, which models here may not use");
        if (acc.bufferView < 0 || acc.bufferView >= int(gltf_.bufferViews.size()))
            refuse(where, "names buffer view " + std::to_string(acc.bufferView) + ", which does not exist");
        const auto& view = gltf_.bufferViews[size_t(acc.bufferView)];
        const std::string viewWhere = where + " (buffer view " + std::to_string(acc.bufferView) + ")";
        if (view.buffer < 0 || view.buffer >= int(gltf_.buffers.size()))
            refuse(viewWhere, "names buffer " + std::to_string(view.buffer) + ", which does not exist");
        const auto& buffer = gltf_.buffers[size_t(view.buffer)];
        // Compares by subtraction because offset plus length could wrap; the first test keeps the
        // subtraction from going below zero. In a buffer of 100 bytes, a view at offset 60 may be
        // at most 40 long.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
            refuse(viewWhere, "runs past the end of buffer " + std::to_string(view.buffer) + " (" +
                                  std::to_string(buffer.data.size()) + " bytes)");
        Span span;
        span.count = acc.count;
        span.components = tinygltf::GetNumComponentsInType(std::uint32_t(acc.type));
        span.componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(acc.componentType));
        span.componentType = acc.componentType;
        span.normalized = acc.normalized;
        const size_t elementSize = size_t(span.components) * size_t(span.componentSize);
        // A stride of zero means the elements follow each other without gaps.
        span.stride = view.byteStride ? view.byteStride : elementSize;
        if (span.stride < elementSize) refuse(viewWhere, "has a byte stride smaller than one element");
        // Worked out by division, so no product of counts from the file can wrap around.
        if (acc.count > 0) {
            // The last element needs only its own size, not a full stride. With a view of 100
            // bytes, an offset of 4, elements of 12 bytes and a stride of 24, (100 - 4 - 12) / 24
            // gives 3, so up to 4 elements fit. The order of the tests matters: each one keeps the
            // subtraction in the next from wrapping.
            const bool fits = acc.byteOffset <= view.byteLength && view.byteLength - acc.byteOffset >= elementSize &&
                              acc.count - 1 <= (view.byteLength - acc.byteOffset - elementSize) / span.stride;
            if (!fits)
                refuse(where, std::to_string(acc.count) + " elements do not fit in buffer view " +
                                  std::to_string(acc.bufferView) + " (" + std::to_string(view.byteLength) + " bytes)");
        }
        span.base = buffer.data.data() + view.byteOffset + acc.byteOffset;
        return span;
    }

    const tinygltf::Model& gltf_;
};

// These lists say what each use of an accessor takes. This one serves positions, normals, and the
// keys of translation and scale.
const Accepts kFloatVec3{{TINYGLTF_TYPE_VEC3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}};
const Accepts kUv{{TINYGLTF_TYPE_VEC2},
                  {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                  true};
const Accepts kColor{{TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4},
                     {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                     true};
// Joint numbers are counts, so normalizedIntegers stays off. Both types fit a float exactly, which
// lets floats() read them without loss.
const Accepts kJoints{{TINYGLTF_TYPE_VEC4}, {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT}};
const Accepts kWeights{{TINYGLTF_TYPE_VEC4},
                       {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                       true};
const Accepts kIndices{{TINYGLTF_TYPE_SCALAR},
                       {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}};
const Accepts kMatrices{{TINYGLTF_TYPE_MAT4}, {TINYGLTF_COMPONENT_TYPE_FLOAT}};
const Accepts kTimes{{TINYGLTF_TYPE_SCALAR}, {TINYGLTF_COMPONENT_TYPE_FLOAT}};
// The only list with signed integers, since the components of a rotation run from -1 to 1.
const Accepts kRotations{{TINYGLTF_TYPE_VEC4},
                         {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                          TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                         true};

// Returns -2 for an absent attribute, to keep it apart from one that is present with a bad index
// such as -1. The latter goes on to locate() and is refused there.
int attribute(const tinygltf::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -2 : it->second;
}

// Positions are read first, because their count is the vertex count that the other attributes and
// the indices are checked against. Whatever mode the file draws in, the result holds a plain
// triangle list, which mirrorToEngineAxes() relies on.
ModelPrimitive readPrimitive(const Reader& reader, const tinygltf::Primitive& src, const std::string& where,
                             int materialCount) {
    ModelPrimitive out;
    int n = 0;
    const int positions = attribute(src, "POSITION");
    if (positions == -2) refuse(where, "has no POSITION attribute");
    const auto pos = reader.floats(positions, where + " POSITION", kFloatVec3, n);
    const size_t count = pos.size() / 3;
    out.vertices.resize(count);
    for (size_t i = 0; i < count; ++i) out.vertices[i].position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};

    // Each further attribute has one element per vertex.
    auto read = [&](const char* name, const Accepts& accepts, auto&& store) {
        const int index = attribute(src, name);
        if (index == -2) return false;
        int components = 0;
        const auto values = reader.floats(index, where + " " + name, accepts, components);
        // Compares elements, not floats, as the number of components differs between attributes:
        // 40 floats of VEC4 are 10 vertices.
        if (values.size() / size_t(components) != count)
            refuse(where + " " + name + ": accessor " + std::to_string(index),
                   "has " + std::to_string(values.size() / size_t(components)) + " elements for " + std::to_string(count) +
                       " vertices");
        for (size_t i = 0; i < count; ++i) store(out.vertices[i], &values[i * size_t(components)], components);
        return true;
    };
    read("NORMAL", kFloatVec3, [](ModelVertex& v, const float* f, int) { v.normal = {f[0], f[1], f[2]}; });
    read("TEXCOORD_0", kUv, [](ModelVertex& v, const float* f, int) { v.uv = {f[0], f[1]}; });
    // A colour with three components gets an alpha of 1. Reading f[3] there would give the next
    // vertex's red, or run past the end at the last vertex.
    read("COLOR_0", kColor, [](ModelVertex& v, const float* f, int c) {
        v.color = {f[0], f[1], f[2], c == 4 ? f[3] : 1.f};
    });
    const bool joints = read("JOINTS_0", kJoints, [](ModelVertex& v, const float* f, int) {
        v.joints = glm::u16vec4(std::uint16_t(f[0]), std::uint16_t(f[1]), std::uint16_t(f[2]), std::uint16_t(f[3]));
    });
    const bool weights =
        read("WEIGHTS_0", kWeights, [](ModelVertex& v, const float* f, int) { v.weights = {f[0], f[1], f[2], f[3]}; });
    // Past this line the two flags are equal, so `joints` alone decides whether the primitive is
    // skinned.
    if (joints != weights) refuse(where, joints ? "has JOINTS_0 without WEIGHTS_0" : "has WEIGHTS_0 without JOINTS_0");
    out.skinned = joints;

    std::vector<std::uint32_t> order;
    if (src.indices >= 0) {
        order = reader.integers(src.indices, where + " indices", kIndices);
        // Checked before strips and fans are expanded, so what is copied into out.indices is
        // already in range.
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] >= count)
                refuse(where + " indices: accessor " + std::to_string(src.indices),
                       "index " + std::to_string(order[i]) + " at " + std::to_string(i) + " is past the last vertex (" +
                           std::to_string(count) + " vertices)");
    } else {
        // Without an index accessor the vertices are drawn in the order they are stored.
        for (size_t i = 0; i < count; ++i) order.push_back(std::uint32_t(i));
    }
    switch (src.mode) {
        case TINYGLTF_MODE_TRIANGLES:
            // An empty list passes and leaves a primitive without triangles, which ModelDrawable
            // skips.
            if (order.size() % 3) refuse(where, "has a triangle list whose length is not a multiple of three");
            out.indices = std::move(order);
            break;
        case TINYGLTF_MODE_TRIANGLE_STRIP:
            // Every other triangle of a strip is wound the other way round; swapping its first two
            // corners keeps all of them counter-clockwise.
            for (size_t i = 2; i < order.size(); ++i) {
                // The strip 0 1 2 3 gives the triangle 0 1 2 at i = 2 and 2 1 3 at i = 3. Fewer
                // than three indices give none.
                const bool odd = i % 2 == 1;
                out.indices.insert(out.indices.end(), {order[odd ? i - 1 : i - 2], order[odd ? i - 2 : i - 1], order[i]});
            }
            break;
        case TINYGLTF_MODE_TRIANGLE_FAN:
            // The fan 0 1 2 3 gives 0 1 2 and 0 2 3. All its triangles turn the same way, so none
            // needs its corners swapped.
            for (size_t i = 2; i < order.size(); ++i) out.indices.insert(out.indices.end(), {order[0], order[i - 1], order[i]});
            break;
        default: refuse(where, "draws mode " + std::to_string(src.mode) + "; only triangles, strips and fans are drawn");
    }
    // Only the upper end is tested: a negative number means the primitive has no material, and is
    // kept as it is.
    if (src.material >= materialCount) refuse(where, "names material " + std::to_string(src.material) + ", which does not exist");
    out.material = src.material;
    return out;
}

// Sets each node's placement, links parents with children and then gathers the roots. A parent's
// pass may write `parent` into a node that is read later, so the nodes are all created first and a
// node's own pass must leave its `parent` alone.
void readNodes(const tinygltf::Model& gltf, ModelData& model) {
    model.nodes.resize(gltf.nodes.size());
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const auto& src = gltf.nodes[i];
        auto& node = model.nodes[i];
        const std::string where = "node " + std::to_string(i);
        node.name = src.name;
        // Negative numbers pass and mean none. convert() keeps one ModelMesh per glTF mesh in the
        // same order, and readSkins() does so for skins, so these tests hold for the model's own
        // lists too.
        if (src.mesh >= int(gltf.meshes.size())) refuse(where, "names mesh " + std::to_string(src.mesh) + ", which does not exist");
        if (src.skin >= int(gltf.skins.size())) refuse(where, "names skin " + std::to_string(src.skin) + ", which does not exist");
        node.mesh = src.mesh;
        node.skin = src.skin;
        // A node comes either with one matrix or with separate parts. The model stores only parts,
        // so a matrix is split up, in double precision until the result is stored.
        if (src.matrix.size() == 16) {
            glm::dmat4 m = glm::make_mat4(src.matrix.data());
            glm::dvec3 scale, translation, skew;
            glm::dquat rotation;
            glm::dvec4 perspective;
            if (!glm::decompose(m, scale, rotation, translation, skew, perspective))
                refuse(where, "has a matrix that is not a translation, rotation and scale");
            node.translation = translation;
            node.rotation = glm::quat(rotation);
            node.scale = scale;
        } else {
            if (src.translation.size() == 3) node.translation = {src.translation[0], src.translation[1], src.translation[2]};
            // glTF stores x, y, z, w but glm's constructor takes w first. A part the file leaves
            // out keeps the default of ModelNode.
            if (src.rotation.size() == 4)
                node.rotation = glm::quat(float(src.rotation[3]), float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2]));
            if (src.scale.size() == 3) node.scale = {src.scale[0], src.scale[1], src.scale[2]};
        }
        for (int child : src.children) {
            if (child < 0 || child >= int(gltf.nodes.size()))
                refuse(where, "has child " + std::to_string(child) + ", which does not exist");
            // Leaves each node with at most one parent, which the walk below depends on. It also
            // refuses a child listed twice by the same node, since the first mention has already
            // set its parent.
            if (model.nodes[size_t(child)].parent != -1 || size_t(child) == i)
                refuse(where, "has child " + std::to_string(child) + ", which already has a parent");
            model.nodes[size_t(child)].parent = int(i);
            node.children.push_back(child);
        }
    }
    // With one parent each, a node that never reaches a root lies on a cycle.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        // Among 3 nodes a walk to the root takes at most 2 steps, so going beyond 3 proves a
        // cycle. Code that climbs by `parent`, such as the joint search in ModelDrawable, might
        // never end on one.
        int at = int(i);
        for (size_t steps = 0; model.nodes[size_t(at)].parent != -1; ++steps) {
            if (steps > model.nodes.size()) refuse("node " + std::to_string(i), "is its own ancestor");
            at = model.nodes[size_t(at)].parent;
        }
        if (model.nodes[i].parent == -1) model.roots.push_back(int(i));
    }
}

// Needs the meshes and nodes in place: once the skins are read, the vertices are checked against
// the skin of the node that draws them.
void readSkins(const Reader& reader, const tinygltf::Model& gltf, ModelData& model) {
    for (size_t s = 0; s < gltf.skins.size(); ++s) {
        const auto& src = gltf.skins[s];
        const std::string where = "skin " + std::to_string(s);
        ModelSkin skin;
        skin.name = src.name;
        if (src.joints.empty()) refuse(where, "has no joints");
        if (src.joints.size() > size_t(kModelMaxJoints))
            refuse(where, "has " + std::to_string(src.joints.size()) + " joints; at most " + std::to_string(kModelMaxJoints) +
                              " are drawn");
        for (int joint : src.joints)
            if (joint < 0 || joint >= int(gltf.nodes.size()))
                refuse(where, "names joint node " + std::to_string(joint) + ", which does not exist");
        // These are node numbers, while a vertex's joints are positions in this list. With joints
        // {5, 7}, a vertex that names joint 1 follows node 7.
        skin.joints = src.joints;
        if (src.inverseBindMatrices >= 0) {
            int n = 0;
            const auto m = reader.floats(src.inverseBindMatrices, where + " inverse bind matrices", kMatrices, n);
            // Matrices and joints are paired by position, so their numbers must be equal.
            if (m.size() / 16 != skin.joints.size())
                refuse(where + " inverse bind matrices: accessor " + std::to_string(src.inverseBindMatrices),
                       "has " + std::to_string(m.size() / 16) + " matrices for " + std::to_string(skin.joints.size()) + " joints");
            for (size_t j = 0; j < skin.joints.size(); ++j) skin.inverseBindMatrices.push_back(glm::make_mat4(&m[j * 16]));
        } else {
            // glTF takes a missing set of matrices as identity for each joint; filling them in
            // keeps the two lists the same length.
            skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.f));
        }
        model.skins.push_back(std::move(skin));
    }
    // A skinned mesh's joint indices point into the skin of each node that draws it.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& node = model.nodes[i];
        if (node.mesh < 0) continue;
        const auto& mesh = model.meshes[size_t(node.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const auto& prim = mesh.primitives[p];
            if (!prim.skinned) continue;
            const std::string where = "node " + std::to_string(i) + " mesh " + std::to_string(node.mesh) + " primitive " +
                                      std::to_string(p);
            if (node.skin < 0) refuse(where, "has joints and weights but the node has no skin");
            const size_t jointCount = model.skins[size_t(node.skin)].joints.size();
            // Only influences with a weight above zero are checked. A slot with zero weight may
            // hold a joint number beyond the skin, so code that looks up joints must not assume
            // all four are in range.
            for (size_t v = 0; v < prim.vertices.size(); ++v)
                for (int k = 0; k < 4; ++k)
                    if (prim.vertices[v].weights[k] > 0.f && prim.vertices[v].joints[k] >= jointCount)
                        refuse(where, "vertex " + std::to_string(v) + " uses joint " + std::to_string(prim.vertices[v].joints[k]) +
                                          " of skin " + std::to_string(node.skin) + ", which has " + std::to_string(jointCount));
        }
    }
}

// Samplers are read first, with their times only. Their values are filled in by the channel that
// uses them, because the channel's path decides whether the output is read as rotations or as
// three-component vectors.
void readClips(const Reader& reader, const tinygltf::Model& gltf, ModelData& model) {
    for (size_t a = 0; a < gltf.animations.size(); ++a) {
        const auto& src = gltf.animations[a];
        const std::string where = "animation " + std::to_string(a);
        ModelClip clip;
        clip.name = src.name;
        for (size_t s = 0; s < src.samplers.size(); ++s) {
            const auto& sampler = src.samplers[s];
            const std::string at = where + " sampler " + std::to_string(s);
            ModelSampler out;
            if (sampler.interpolation == "STEP") out.interpolation = ModelInterpolation::Step;
            else if (sampler.interpolation != "LINEAR" && !sampler.interpolation.empty())
                refuse(at, "interpolates " + sampler.interpolation + "; only LINEAR and STEP are played");
            int n = 0;
            out.times = reader.floats(sampler.input, at + " input", kTimes, n);
            // An empty list has to be refused here, as times.back() is called on it below.
            if (out.times.empty()) refuse(at + " input: accessor " + std::to_string(sampler.input), "has no keys");
            for (size_t k = 0; k < out.times.size(); ++k) {
                // Times must strictly rise, so the gap between neighbouring keys is always above
                // zero: 0, 0.5, 0.5 is refused at key 2. The finite test is needed as well, since
                // a comparison with NaN is false and would let it through.
                if (!std::isfinite(out.times[k]) || (k > 0 && out.times[k] <= out.times[k - 1]))
                    refuse(at + " input: accessor " + std::to_string(sampler.input),
                           "time " + std::to_string(k) + " does not come after the one before it");
            }
            // The latest last key sets the length: samplers ending at 1.5 and 2 give a clip of 2.
            // Samplers that no channel uses count too.
            clip.duration = std::max(clip.duration, out.times.back());
            clip.samplers.push_back(std::move(out));
        }
        for (size_t c = 0; c < src.channels.size(); ++c) {
            const auto& channel = src.channels[c];
            const std::string at = where + " channel " + std::to_string(c);
            ModelChannel out;
            if (channel.target_node < 0 || channel.target_node >= int(gltf.nodes.size()))
                refuse(at, "targets node " + std::to_string(channel.target_node) + ", which does not exist");
            if (channel.sampler < 0 || channel.sampler >= int(src.samplers.size()))
                refuse(at, "names sampler " + std::to_string(channel.sampler) + ", which does not exist");
            if (channel.target_path == "translation") out.path = ModelChannelPath::Translation;
            else if (channel.target_path == "rotation") out.path = ModelChannelPath::Rotation;
            else if (channel.target_path == "scale") out.path = ModelChannelPath::Scale;
            else refuse(at, "animates " + channel.target_path + "; only translation, rotation and scale are played");
            out.node = channel.target_node;
            out.sampler = channel.sampler;
            auto& sampler = clip.samplers[size_t(channel.sampler)];
            // Each sampler belongs to one channel, because its values are read and later mirrored
            // according to that channel's path. Values already present show that it is taken; as
            // there is at least one time, a used sampler is never left empty.
            if (!sampler.values.empty()) refuse(at, "shares sampler " + std::to_string(channel.sampler) + " with another channel");
            const int output = src.samplers[size_t(channel.sampler)].output;
            const bool rotation = out.path == ModelChannelPath::Rotation;
            int components = 0;
            const auto values = reader.floats(output, at + " output", rotation ? kRotations : kFloatVec3, components);
            // LINEAR and STEP have exactly one value per key, so the two counts must agree.
            if (values.size() / size_t(components) != sampler.times.size())
                refuse(at + " output: accessor " + std::to_string(output),
                       "has " + std::to_string(values.size() / size_t(components)) + " values for " +
                           std::to_string(sampler.times.size()) + " times");
            for (size_t k = 0; k < sampler.times.size(); ++k) {
                const float* f = &values[k * size_t(components)];
                // One vec4 holds either kind. Rotations are kept in x, y, z, w order; vectors have
                // no fourth component to read, so w is set to 0.
                sampler.values.push_back({f[0], f[1], f[2], rotation ? f[3] : 0.f});
            }
            clip.channels.push_back(out);
        }
        model.clips.push_back(std::move(clip));
    }
}

// glTF's axes are right-handed and the engine's left-handed, both with +Y up and +Z forward:
// mirroring x keeps a model's front and its left side where they belong. Triangles are turned
// round with it so that they still wind counter-clockwise seen from outside.
void mirrorToEngineAxes(ModelData& model) {
    // Under a mirrored x, turns about x stay as they are and turns about y and z reverse. A
    // quarter turn about y, with w and y both about 0.707, becomes one with y at -0.707.
    const auto mirrorQuat = [](glm::quat& q) { q = glm::quat(q.w, q.x, -q.y, -q.z); };
    const glm::mat4 flip = glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f));
    for (ModelMesh& mesh : model.meshes)
        for (ModelPrimitive& prim : mesh.primitives) {
            for (ModelVertex& v : prim.vertices) {
                v.position.x = -v.position.x;
                v.normal.x = -v.normal.x;
            }
            // The triangle 0 1 2 becomes 0 2 1. Mirroring the positions without this would leave
            // the triangles wound clockwise.
            for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) std::swap(prim.indices[i + 1], prim.indices[i + 2]);
        }
    // Scale is left out, because scaling along the axes gives the same result before or after the
    // mirroring.
    for (ModelNode& node : model.nodes) {
        node.translation.x = -node.translation.x;
        mirrorQuat(node.rotation);
    }
    // `flip` is its own inverse, so the matrix is entered from the engine's axes, applied in the
    // file's and left again. Multiplied with a joint's mirrored matrix, the two inner flips
    // cancel, and the product is the file's own product mirrored once.
    for (ModelSkin& skin : model.skins)
        for (glm::mat4& m : skin.inverseBindMatrices) m = flip * m * flip;
    for (ModelClip& clip : model.clips) {
        std::vector<bool> done(clip.samplers.size(), false);
        for (const ModelChannel& channel : clip.channels) {
            // Mirroring a sampler a second time would undo the first, so each is marked once it is
            // done. Scale keys need no change, as with the nodes.
            if (done[size_t(channel.sampler)] || channel.path == ModelChannelPath::Scale) continue;
            done[size_t(channel.sampler)] = true;
            // The same sign changes as for the nodes, but on a vec4 in x, y, z, w order, where w
            // comes last.
            for (glm::vec4& v : clip.samplers[size_t(channel.sampler)].values)
                if (channel.path == ModelChannelPath::Translation) v.x = -v.x;
                else v = {v.x, -v.y, -v.z, v.w};
        }
    }
}

// Order matters here. Meshes need the number of materials, readSkins() looks through the finished
// meshes and nodes, and mirroring must see everything exactly once. Each list keeps the file's
// order and length, so glTF's numbers stay valid as indices into the model.
ModelData convert(const tinygltf::Model& gltf) {
    Reader reader(gltf);
    ModelData model;
    for (size_t i = 0; i < gltf.images.size(); ++i) {
        const auto& src = gltf.images[i];
        // An image of 4 by 2 pixels with 4 components of 8 bits must hold 4 * 2 * 4 * 1 = 32
        // bytes.
        if (src.image.size() != size_t(src.width) * size_t(src.height) * size_t(src.component) * size_t(src.bits / 8))
            refuse("image " + std::to_string(i), "was not decoded to its stated size");
        model.images.push_back({src.uri, src.width, src.height, src.component, src.image});
    }
    for (size_t i = 0; i < gltf.materials.size(); ++i) {
        const auto& src = gltf.materials[i];
        ModelMaterial material;
        material.name = src.name;
        const auto& factor = src.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4) material.baseColor = {factor[0], factor[1], factor[2], factor[3]};
        const int texture = src.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0) {
            const std::string where = "material " + std::to_string(i);
            if (texture >= int(gltf.textures.size())) refuse(where, "names texture " + std::to_string(texture) + ", which does not exist");
            // A material names a texture and the texture names an image. Only the image number is
            // kept, so both steps are checked here.
            const int source = gltf.textures[size_t(texture)].source;
            if (source < 0 || source >= int(gltf.images.size()))
                refuse(where + " texture " + std::to_string(texture), "names image " + std::to_string(source) + ", which does not exist");
            material.baseColorImage = source;
        }
        const auto& glow = src.emissiveFactor;
        if (glow.size() == 3) material.emissive = {glow[0], glow[1], glow[2]};
        // Blender writes a strength above 1 (eyes, lamps that bloom) as this extension.
        const auto strength = src.extensions.find("KHR_materials_emissive_strength");
        if (strength != src.extensions.end() && strength->second.Has("emissiveStrength"))
            material.emissive *= float(strength->second.Get("emissiveStrength").GetNumberAsDouble());
        // Tested after the strength is multiplied in, so a bad strength is caught along with a bad
        // colour. Values above 1 are allowed: 0.5 at strength 4 gives 2.
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(material.emissive[c]) || material.emissive[c] < 0.f)
                refuse("material " + std::to_string(i), "has an emissive colour that is negative or not a number");
        model.materials.push_back(std::move(material));
    }
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        ModelMesh mesh;
        mesh.name = gltf.meshes[m].name;
        for (size_t p = 0; p < gltf.meshes[m].primitives.size(); ++p)
            mesh.primitives.push_back(readPrimitive(reader, gltf.meshes[m].primitives[p],
                                                    "mesh " + std::to_string(m) + " primitive " + std::to_string(p),
                                                    int(model.materials.size())));
        model.meshes.push_back(std::move(mesh));
    }
    readNodes(gltf, model);
    readSkins(reader, gltf, model);
    readClips(reader, gltf, model);
    mirrorToEngineAxes(model);
    return model;
}

const char* const kRefused = "; the model is not loaded";

// The common end of both loaders, so files and memory report failures in the same form. `err` is
// taken by value because its trailing line breaks are trimmed before it goes inside the brackets.
std::optional<ModelData> finish(bool read, const tinygltf::Model& gltf, std::string err, const std::string& path,
                                std::string& error) {
    if (!read) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        error = path + ": not a readable glTF file (" + (err.empty() ? std::string("no reason given") : err) + ")" + kRefused;
        return std::nullopt;
    }
    // Only Refusal is turned into a message; another exception, such as running out of memory,
    // passes on to the caller. The half-built model is dropped when convert() throws, so no
    // partial result gets out.
    try {
        return convert(gltf);
    } catch (const Refusal& e) {
        error = path + ": " + e.what() + kRefused;
        return std::nullopt;
    }
}

}  // namespace

std::optional<ModelData> loadModel(const std::string& path, std::string& error) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such model file" + kRefused;
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    // Here the extension picks the parser, whereas loadModelFromMemory() looks at the first bytes.
    const bool binary = std::filesystem::path(path).extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, path) : loader.LoadASCIIFromFile(&gltf, &err, &warn, path);
    return finish(read, gltf, err, path, error);
}

std::optional<ModelData> loadModelFromMemory(std::string_view bytes, const std::string& name, std::string& error) {
    // tinygltf takes the length as an unsigned int, and the cast below would cut a larger one
    // short.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = name + ": too large for a model" + kRefused;
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    // No file exists for it, so tinygltf reports any other file it names as not found.
    loader.SetFsCallbacks({
        [](const std::string&, void*) { return false; },
        [](const std::string& path, void*) { return path; },
        [](std::vector<unsigned char>*, std::string*, const std::string&, void*) { return false; },
        [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; },
        nullptr,
    });
    tinygltf::Model gltf;
    std::string err, warn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto length = static_cast<unsigned int>(bytes.size());
    // Binary glTF begins with these four letters. Input shorter than that is no error for substr;
    // it simply fails to match and goes to the text parser.
    const bool read = bytes.substr(0, 4) == "glTF" ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, data, length)
                                                   : loader.LoadASCIIFromString(&gltf, &err, &warn, bytes.data(), length, "");
    return finish(read, gltf, err, name, error);
}

}  // namespace platform
