#pragma once
// A mesh in GL buffers, drawn instanced: vertex attributes 0-2 are position, normal and uv,
// 13-15 colour, joints and joint weights; 3-12 read a MeshInstance per instance from whatever
// instance buffer a draw points them at.

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/MeshData.h"
#include "platform/render/ModelData.h"

namespace platform {

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& data);
    void upload(const ModelPrimitive& primitive);
    // Draws `count` instances read from `instances` starting at instance `first`.
    void drawInstanced(GLuint instances, std::size_t first, std::size_t count) const;

    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }
    GLsizei indexCount() const { return indexCount_; }

private:
    void upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices);

    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    glm::vec3 boundsMin_{0.f};
    glm::vec3 boundsMax_{0.f};
};

}  // namespace platform
