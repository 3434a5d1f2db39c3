#include "platform/render/PrimitiveMesh.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

void addQuad(MeshData& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal, int cells = 1) {
    const auto base = std::uint32_t(m.vertices.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float s = float(i) / float(cells), t = float(j) / float(cells);
            m.vertices.push_back({origin + u * s + v * t, normal, {s, t}});
        }
    const auto row = std::uint32_t(cells + 1);
    // u x v points along the normal, so (a, b, c) turns counter-clockwise seen from outside.
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = base + std::uint32_t(j) * row + std::uint32_t(i);
            m.indices.insert(m.indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
}

MeshData box() {
    MeshData m;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const float h = 0.5f;
    addQuad(m, {h, -h, -h}, y, z, x);    // +x
    addQuad(m, {-h, -h, -h}, z, y, -x);  // -x
    addQuad(m, {-h, h, -h}, z, x, y);    // +y
    addQuad(m, {-h, -h, -h}, x, z, -y);  // -y
    addQuad(m, {-h, -h, h}, x, y, z);    // +z
    addQuad(m, {-h, -h, -h}, y, x, -z);  // -z
    return m;
}

MeshData plane() {
    MeshData m;
    // Subdivided so that fog has vertices to work with.
    addQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0}, 10);
    return m;
}

// A surface of revolution about +y through the (radius, height) profile points, with normals.
void addLathe(MeshData& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
              int segments) {
    const auto base = std::uint32_t(m.vertices.size());
    const auto rings = std::uint32_t(profile.size());
    for (std::uint32_t r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * kPi * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{profile[r].x * sn, profile[r].y, profile[r].x * c},
                                  glm::normalize(glm::vec3(normals[r].x * sn, normals[r].y, normals[r].x * c)),
                                  {float(s) / float(segments), float(r) / float(rings - 1)}});
        }
    const auto row = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings; ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + r * row + s;
            const std::uint32_t b = a + row;
            // Profiles run bottom to top and angles turn from +z toward +x, so around x up faces
            // out; a ring of radius 0 (a pole) leaves one triangle of its quad degenerate.
            if (profile[r].x > 1e-6f) m.indices.insert(m.indices.end(), {a, a + 1, b});
            if (profile[r + 1].x > 1e-6f) m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
        }
}

// Hemisphere rings about height `centre`, bottom to top: the lower one (sign -1) from its pole
// to the equator, the upper one from the equator to its pole.
void addCapRings(std::vector<glm::vec2>& p, std::vector<glm::vec2>& n, float centre, float sign, int rings) {
    for (int i = 0; i <= rings; ++i) {
        const int k = sign < 0 ? rings - i : i;
        const float phi = 0.5f * kPi * float(k) / float(rings);  // 0 at the equator
        const float r = 0.5f * std::cos(phi), y = 0.5f * std::sin(phi) * sign;
        p.push_back({r, centre + y});
        n.push_back({std::cos(phi), std::sin(phi) * sign});
    }
}

MeshData sphere() {
    MeshData m;
    std::vector<glm::vec2> p, n;
    const int rings = 16;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -0.5f * kPi + kPi * float(i) / float(rings);
        p.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
        n.push_back({std::cos(phi), std::sin(phi)});
    }
    addLathe(m, p, n, 24);
    return m;
}

MeshData capsule() {
    MeshData m;
    std::vector<glm::vec2> p, n;
    addCapRings(p, n, -0.5f, -1.f, 8);
    addCapRings(p, n, 0.5f, 1.f, 8);
    addLathe(m, p, n, 24);
    return m;
}

// A flat disc at height y facing up (+1) or down (-1).
void addDisc(MeshData& m, float y, float facing, int segments) {
    const auto centre = std::uint32_t(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * float(s) / float(segments);
        m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)},
                              {0, facing, 0},
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        const std::uint32_t a = centre + 1 + s;
        if (facing > 0) m.indices.insert(m.indices.end(), {centre, a, a + 1});
        else m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
}

MeshData cylinder() {
    MeshData m;
    addLathe(m, {{0.5f, -1.f}, {0.5f, 1.f}}, {{1, 0}, {1, 0}}, 24);
    addDisc(m, 1.f, 1.f, 24);
    addDisc(m, -1.f, -1.f, 24);
    return m;
}

}  // namespace

MeshData buildPrimitiveMesh(PrimitiveMesh shape) {
    MeshData m;
    switch (shape) {
        case PrimitiveMesh::Box: m = box(); break;
        case PrimitiveMesh::Plane: m = plane(); break;
        case PrimitiveMesh::Sphere: m = sphere(); break;
        case PrimitiveMesh::Capsule: m = capsule(); break;
        case PrimitiveMesh::Cylinder: m = cylinder(); break;
    }
    if (!m.vertices.empty()) {
        m.boundsMin = m.boundsMax = m.vertices.front().position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    return m;
}

void primitiveBounds(PrimitiveMesh shape, glm::vec3& min, glm::vec3& max) {
    max = glm::vec3(0.5f);
    switch (shape) {
        case PrimitiveMesh::Box:
        case PrimitiveMesh::Sphere: max = glm::vec3(0.5f); break;
        case PrimitiveMesh::Plane: max = {5.f, 0.f, 5.f}; break;
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder: max = {0.5f, 1.f, 0.5f}; break;
    }
    min = -max;
}

}  // namespace platform
