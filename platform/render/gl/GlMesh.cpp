/*
 * Puts shapes and model primitives into GL buffers in one vertex layout and draws them instanced.
 * Both public upload() overloads end in the private one, which fills the buffers and records the
 * per-vertex attributes in the vertex array; they then set the bounds. The per-instance attributes
 * are only switched on there, and drawInstanced() points them at a buffer for each draw, so an
 * upload must come first.
 */
#include "platform/render/gl/GlMesh.h"

#include "platform/render/gl/MeshInstance.h"

namespace platform {

GlMesh::~GlMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

void GlMesh::upload(const MeshData& data) {
    // Shapes share the models' vertex layout: white, and bent by no joint.
    std::vector<ModelVertex> vertices(data.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = data.vertices[i].position;
        vertices[i].normal = data.vertices[i].normal;
        vertices[i].uv = data.vertices[i].uv;
    }
    // The private overload leaves the bounds alone, so the caller sets them afterwards; MeshData
    // brings its own.
    upload(vertices, data.indices);
    boundsMin_ = data.boundsMin;
    boundsMax_ = data.boundsMax;
}

void GlMesh::upload(const ModelPrimitive& primitive) {
    upload(primitive.vertices, primitive.indices);
    // Starting inside out lets the first vertex set both corners. A primitive without vertices
    // keeps this inverted box.
    boundsMin_ = glm::vec3(1e30f);
    boundsMax_ = glm::vec3(-1e30f);
    for (const ModelVertex& v : primitive.vertices) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

void GlMesh::upload(const std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // A second upload reuses the names and replaces the contents.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
    }
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute pointers that follow.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ModelVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(ModelVertex));
    // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, uv)));
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, color)));
    glEnableVertexAttribArray(14);
    glVertexAttribIPointer(14, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(ModelVertex, joints)));
    glEnableVertexAttribArray(15);
    glVertexAttribPointer(15, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, weights)));
    // Divisor 1 moves these on once per instance instead of once per vertex. Their pointers wait
    // for drawInstanced(), where the instance buffer is known.
    for (GLuint a = 3; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later index buffer binding elsewhere does not change this mesh.
    glBindVertexArray(0);
    indexCount_ = GLsizei(indices.size());
}

void GlMesh::drawInstanced(GLuint instances, std::size_t first, std::size_t count) const {
    // A mesh never uploaded, or an empty batch, draws nothing.
    if (!vao_ || count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // GL 3.3 has no base instance, so the instance attributes are pointed at the batch's first one.
    const auto stride = GLsizei(sizeof(MeshInstance));
    // Byte offset of the batch's first instance: with first at 10, reading starts ten MeshInstance
    // sizes into the buffer.
    const std::size_t base = first * sizeof(MeshInstance);
    // A matrix attribute takes one slot per column, so the model matrix fills 3 to 6, its columns
    // 16 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, flags)));
    // The normal matrix is read as three vec4 columns, in slots 10 to 12.
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(10 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + column * sizeof(glm::vec4)));
    // The null pointer means offset 0 in the index buffer held by the vertex array, which stays
    // bound after the draw.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

}  // namespace platform
