#pragma once
// Small rigged models made by tests and benchmarks: joints under an armature node, one skin over
// them and clips of key frames, as the bytes of a .glb.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace test_support::rig {

struct Joint {
    std::string name;
    int parent = -1;  // index into the rig's joints; -1 hangs it under the armature node
    glm::vec3 translation{0.f};
};

struct Keys {
    std::string joint;
    const char* path = "rotation";  // or "translation"
    std::vector<float> times;
    std::vector<glm::vec4> values;  // xyz for a translation, xyzw for a rotation
};

struct Clip {
    std::string name;
    std::vector<Keys> channels;
};

struct Rig {
    std::vector<Joint> joints;
    std::vector<Clip> clips;
    std::vector<int> skinOrder;  // joint indices in the skin's order; empty: the rig's order
};

// A turn as the engine sees it, written in the file's axes: the loader mirrors glTF's x into the
// engine's, which reverses turns about y and z.
inline glm::vec4 turn(float degrees, glm::vec3 axis) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    return {q.x, -q.y, -q.z, q.w};
}

// Node 0 is the armature at (0, 0, 0.5); joint i is node i + 1.
inline std::string glb(const Rig& rig) {
    using nlohmann::json;
    std::vector<std::uint8_t> bin;
    json views = json::array(), accessors = json::array();
    auto add = [&](const float* data, std::size_t floats, int count, const char* type) {
        const std::size_t offset = bin.size();
        bin.resize(offset + floats * 4);
        std::memcpy(bin.data() + offset, data, floats * 4);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", floats * 4}});
        accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", 5126}, {"count", count}, {"type", type}});
        return int(accessors.size() - 1);
    };
    json nodes = json::array();
    nodes.push_back({{"name", "Armature"}, {"translation", {0, 0, 0.5}}, {"children", json::array()}});
    for (std::size_t i = 0; i < rig.joints.size(); ++i) {
        const Joint& j = rig.joints[i];
        nodes.push_back({{"name", j.name}, {"translation", {j.translation.x, j.translation.y, j.translation.z}}});
        json& parent = nodes[std::size_t(j.parent + 1)];
        parent["children"].push_back(i + 1);
    }
    auto nodeOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < rig.joints.size(); ++i)
            if (rig.joints[i].name == name) return int(i + 1);
        std::fprintf(stderr, "rigged model: no joint '%s'\n", name.c_str());
        std::abort();
    };
    json animations = json::array();
    for (const Clip& c : rig.clips) {
        json samplers = json::array(), channels = json::array();
        for (const Keys& k : c.channels) {
            const bool rotation = std::string(k.path) == "rotation";
            std::vector<float> values;
            for (const glm::vec4& v : k.values)
                for (int n = 0; n < (rotation ? 4 : 3); ++n) values.push_back(v[n]);
            const int in = add(k.times.data(), k.times.size(), int(k.times.size()), "SCALAR");
            accessors[std::size_t(in)]["min"] = {k.times.front()};
            accessors[std::size_t(in)]["max"] = {k.times.back()};
            const int out = add(values.data(), values.size(), int(k.values.size()), rotation ? "VEC4" : "VEC3");
            samplers.push_back({{"input", in}, {"output", out}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", nodeOf(k.joint)}, {"path", k.path}}}});
        }
        animations.push_back({{"name", c.name}, {"samplers", samplers}, {"channels", channels}});
    }
    json skinJoints = json::array();
    if (rig.skinOrder.empty())
        for (std::size_t i = 0; i < rig.joints.size(); ++i) skinJoints.push_back(i + 1);
    for (int i : rig.skinOrder) skinJoints.push_back(i + 1);
    json gltf = {{"asset", {{"version", "2.0"}}},
                 {"scene", 0},
                 {"scenes", {{{"nodes", {0}}}}},
                 {"nodes", nodes},
                 {"skins", {{{"joints", skinJoints}}}}};
    if (!bin.empty()) {
        gltf["buffers"] = {{{"byteLength", bin.size()}}};
        gltf["bufferViews"] = views;
        gltf["accessors"] = accessors;
    }
    if (!animations.empty()) gltf["animations"] = animations;

    std::string text = gltf.dump();
    text.resize((text.size() + 3) / 4 * 4, ' ');
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    std::string out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i))); };
    u32(0x46546C67);
    u32(2);
    u32(std::uint32_t(12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(std::uint32_t(text.size()));
    u32(0x4E4F534A);
    out += text;
    if (!bin.empty()) {
        u32(std::uint32_t(bin.size()));
        u32(0x004E4942);
        out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
    }
    return out;
}

}  // namespace test_support::rig
