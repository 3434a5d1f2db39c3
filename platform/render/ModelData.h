#pragma once
// A model as read from a glTF file: meshes, materials, the node hierarchy, skins and clips,
// every index already checked against the arrays it points into.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// The most joints one skin may have; the loader refuses a skin with more.
inline constexpr int kModelMaxJoints = 128;

struct ModelVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
    glm::u16vec4 joints{0};
    glm::vec4 weights{0.f};  // all zero when the mesh is not skinned
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle; strips and fans are unrolled
    int material = -1;
    bool skinned = false;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelImage {
    std::string uri;  // relative to the model file; empty when embedded
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::uint8_t> pixels;  // decoded, width * height * components bytes
};

struct ModelMaterial {
    std::string name;
    glm::vec4 baseColor{1.f};
    int baseColorImage = -1;
    glm::vec3 emissive{0.f};  // added to the lit colour; above 1 where it should bloom
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
    int mesh = -1;
    int skin = -1;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices
    std::vector<glm::mat4> inverseBindMatrices;  // one per joint
};

enum class ModelInterpolation { Linear, Step };
enum class ModelChannelPath { Translation, Rotation, Scale };

struct ModelSampler {
    ModelInterpolation interpolation = ModelInterpolation::Linear;
    std::vector<float> times;  // strictly increasing, seconds
    std::vector<glm::vec4> values;  // one per time: xyz for translation and scale, xyzw for rotation
};

struct ModelChannel {
    int node = -1;
    ModelChannelPath path = ModelChannelPath::Translation;
    int sampler = -1;
};

struct ModelClip {
    std::string name;
    std::vector<ModelSampler> samplers;
    std::vector<ModelChannel> channels;
    float duration = 0.f;
};

struct ModelData {
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes without a parent
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
};

}  // namespace platform
