/*
 * Builds small glTF models in memory as .glb bytes: a plain box, and a two-joint skinned figure
 * with an optional animation. Boxes gathers the vertex data, and Builder packs each array into one
 * binary buffer while describing it in JSON. The accessor indices it hands back tie meshes, skins
 * and animations to their data. Serialising comes last, because the JSON records the final buffer
 * size. A separate helper writes the bytes to disk.
 */
#include "tests/support/TestModels.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace test_models {
namespace {

using nlohmann::json;

// Holds the two halves of a .glb, the JSON description and the binary buffer, which must grow
// together: views store byte offsets into bin, so data may be appended but never moved.
struct Builder {
    json gltf = {{"asset", {{"version", "2.0"}}}};
    std::vector<std::uint8_t> bin;

    // A buffer view and accessor over `count` elements; the accessor's index.
    template <class T>
    int accessor(const std::vector<T>& data, int componentType, int count, const char* type, bool bounds = false) {
        while (bin.size() % 4) bin.push_back(0);
        // Taken after the padding, so every view starts on a multiple of 4; a buffer of 6 bytes is
        // first filled to 8. glTF requires offsets to be aligned to the component size.
        const std::size_t offset = bin.size();
        bin.resize(offset + data.size() * sizeof(T));
        std::memcpy(bin.data() + offset, data.data(), data.size() * sizeof(T));
        // The first push_back turns the missing key into an array, so neither list needs setting
        // up beforehand.
        gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", data.size() * sizeof(T)}});
        json a = {{"bufferView", gltf["bufferViews"].size() - 1}, {"componentType", componentType}, {"count", count},
                  {"type", type}};
        // Reads three components per element, so bounds may only be requested for VEC3 data
        // holding count * 3 values.
        if (bounds) {
            // POSITION accessors must state their bounds.
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], float(data[std::size_t(i * 3 + c)]));
                    hi[c] = std::max(hi[c], float(data[std::size_t(i * 3 + c)]));
                }
            a["min"] = {lo.x, lo.y, lo.z};
            a["max"] = {hi.x, hi.y, hi.z};
        }
        gltf["accessors"].push_back(a);
        return int(gltf["accessors"].size()) - 1;
    }

    // Call once everything has been added. Both parts are padded to 4 bytes before their lengths
    // are written, the JSON with spaces, which a parser ignores.
    std::string glb() {
        while (bin.size() % 4) bin.push_back(0);
        gltf["buffers"] = json::array({{{"byteLength", bin.size()}}});
        std::string text = gltf.dump();
        while (text.size() % 4) text.push_back(' ');
        std::string out;
        // Copies the number in the machine's own byte order, which matches the little-endian
        // format on little-endian hosts.
        const auto word = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out += "glTF";
        word(2);
        // The total covers the 12-byte file header and an 8-byte header, length and type, before
        // each of the two chunks.
        word(std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        word(std::uint32_t(text.size()));
        out += "JSON";
        out += text;
        word(std::uint32_t(bin.size()));
        // The explicit length keeps the trailing zero byte; appending the bare literal would stop
        // after three characters and shift the rest.
        out += std::string("BIN\0", 4);
        out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
        return out;
    }
};

// Parallel vertex arrays: entry i of each describes the same vertex. A box adds 24 vertices and 36
// indices, because faces don't share corners and so each keeps its own flat normal.
struct Boxes {
    std::vector<float> positions, normals;
    std::vector<std::uint8_t> joints;
    std::vector<float> weights;
    std::vector<std::uint16_t> indices;

    // Faces wound counter-clockwise seen from outside, as glTF wants.
    void add(glm::vec3 lo, glm::vec3 hi, int joint) {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                glm::vec3 n(0.f);
                n[axis] = side ? 1.f : -1.f;
                // The two axes following the face's own in cyclic order; for axis 1 (y) they are z
                // and x. This keeps u x v pointing along +axis.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // Indices are 16-bit, which limits how many boxes one set can hold.
                const auto base = std::uint16_t(positions.size() / 3);
                // The corners run round the face in (u, v): low-low, high-low, high-high,
                // low-high. The two triangles below rely on this order.
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p;
                    p[axis] = side ? hi[axis] : lo[axis];
                    p[u] = (k == 1 || k == 2) ? hi[u] : lo[u];
                    p[v] = (k >= 2) ? hi[v] : lo[v];
                    positions.insert(positions.end(), {p.x, p.y, p.z});
                    normals.insert(normals.end(), {n.x, n.y, n.z});
                    // The vertex follows one joint with full weight, so boxes move rigidly and
                    // never bend.
                    joints.insert(joints.end(), {std::uint8_t(joint), 0, 0, 0});
                    weights.insert(weights.end(), {1.f, 0.f, 0.f, 0.f});
                }
                // u x v points along +axis; the far side keeps that order, the near side turns it round.
                if (side) indices.insert(indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                                         base, std::uint16_t(base + 2), std::uint16_t(base + 3)});
                else indices.insert(indices.end(), {base, std::uint16_t(base + 2), std::uint16_t(base + 1),
                                                    base, std::uint16_t(base + 3), std::uint16_t(base + 2)});
            }
    }
    int vertexCount() const { return int(positions.size() / 3); }
};

void material(Builder& b, const Look& look) {
    b.gltf["materials"] = json::array({{{"name", "Look"},
                                        {"emissiveFactor", {look.emissive.x, look.emissive.y, look.emissive.z}},
                                        {"pbrMetallicRoughness",
                                         {{"baseColorFactor", {look.color.r, look.color.g, look.color.b, look.color.a}}}}}});
    // glTF limits emissiveFactor to 1, so brighter light is split into a factor and a strength. An
    // emission of (2, 1, 0) becomes the factor (1, 0.5, 0) with strength 2, and their product is
    // the original.
    if (std::max({look.emissive.x, look.emissive.y, look.emissive.z}) > 1.f) {
        const float strength = std::max({look.emissive.x, look.emissive.y, look.emissive.z});
        b.gltf["materials"][0]["emissiveFactor"] = {look.emissive.x / strength, look.emissive.y / strength,
                                                    look.emissive.z / strength};
        b.gltf["materials"][0]["extensions"] = {{"KHR_materials_emissive_strength", {{"emissiveStrength", strength}}}};
        b.gltf["extensionsUsed"] = {"KHR_materials_emissive_strength"};
    }
}

}  // namespace

std::string crateGlb(glm::vec3 at, glm::vec3 size, const Look& look) {
    Builder b;
    Boxes boxes;
    // The mesh is centred on the origin and the position goes into the node's translation, so a
    // loader that ignores node transforms would misplace the crate.
    boxes.add(-size * 0.5f, size * 0.5f, 0);
    const int n = boxes.vertexCount();
    const int position = b.accessor(boxes.positions, 5126, n, "VEC3", true);
    const int normal = b.accessor(boxes.normals, 5126, n, "VEC3");
    const int index = b.accessor(boxes.indices, 5123, int(boxes.indices.size()), "SCALAR");
    material(b, look);
    b.gltf["meshes"] = json::array(
        {{{"name", "Crate"},
          {"primitives", {{{"attributes", {{"POSITION", position}, {"NORMAL", normal}}}, {"indices", index}, {"material", 0}}}}}});
    b.gltf["nodes"] = json::array({{{"name", "Crate"}, {"mesh", 0}, {"translation", {at.x, at.y, at.z}}}});
    b.gltf["scenes"] = json::array({{{"nodes", {0}}}});
    return b.glb();
}

std::string figureGlb(const Look& look, bool withClip) {
    Builder b;
    Boxes boxes;
    // The body reaches from the ground to 1.2 and follows joint 0; the head sits on it up to 2 and
    // follows joint 1.
    boxes.add({-0.3f, 0.f, -0.2f}, {0.3f, 1.2f, 0.2f}, 0);
    boxes.add({-0.2f, 1.2f, -0.2f}, {0.2f, 2.f, 0.2f}, 1);
    const int n = boxes.vertexCount();
    const int position = b.accessor(boxes.positions, 5126, n, "VEC3", true);
    const int normal = b.accessor(boxes.normals, 5126, n, "VEC3");
    const int joints = b.accessor(boxes.joints, 5121, n, "VEC4");
    const int weights = b.accessor(boxes.weights, 5126, n, "VEC4");
    const int index = b.accessor(boxes.indices, 5123, int(boxes.indices.size()), "SCALAR");
    // Inverse bind matrices, stored column by column. The second moves down by 1.2 to cancel the
    // Head node's height, so at rest a vertex at y = 1.5 goes to 0.3 in joint space and back to
    // 1.5.
    const int bind = b.accessor(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                                   1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1.2f, 0, 1},
                                5126, 2, "MAT4");
    material(b, look);
    b.gltf["meshes"] = json::array(
        {{{"name", "Figure"},
          {"primitives", {{{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"JOINTS_0", joints},
                                           {"WEIGHTS_0", weights}}},
                           {"indices", index},
                           {"material", 0}}}}}});
    // Nodes refer to each other by position in this array: 0 Armature, 1 Hips, 2 Head, 3 Body.
    // Inserting one means updating the children, the skin's joints and the animation target.
    b.gltf["nodes"] = json::array({{{"name", "Armature"}, {"children", {1, 3}}},
                                   {{"name", "Hips"}, {"children", {2}}},
                                   {{"name", "Head"}, {"translation", {0, 1.2, 0}}},
                                   {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}});
    // Maps the vertices' joint numbers to nodes: joint 0 is Hips and joint 1 is Head. The order
    // must match the matrices above.
    b.gltf["skins"] = json::array({{{"joints", {1, 2}}, {"inverseBindMatrices", bind}}});
    b.gltf["scenes"] = json::array({{{"nodes", {0}}}});
    if (withClip) {
        const int times = b.accessor(std::vector<float>{0, 1}, 5126, 2, "SCALAR");
        // Written by hand, because the accessor helper's bounds expect three components and key
        // times have one.
        b.gltf["accessors"][std::size_t(times)]["min"] = {0};
        b.gltf["accessors"][std::size_t(times)]["max"] = {1};
        // Moves Hips from the origin to x = 1 over one second. No interpolation is given, so
        // glTF's default, linear, puts it at 0.5 halfway. Head follows as its child.
        const int moves = b.accessor(std::vector<float>{0, 0, 0, 1, 0, 0}, 5126, 2, "VEC3");
        b.gltf["animations"] = json::array({{{"name", "Sway"},
                                             {"samplers", {{{"input", times}, {"output", moves}}}},
                                             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}});
    }
    return b.glb();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    // An error here is not checked separately: if the folder can't be made, the stream fails to
    // open and the function returns false. The error code also keeps a path without a folder from
    // throwing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Binary mode stops platforms that translate line endings from altering the bytes.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

}  // namespace test_models
