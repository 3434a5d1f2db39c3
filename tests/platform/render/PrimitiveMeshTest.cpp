// The built-in shapes are closed where they should be, face outwards, and have the sizes level
// designers place them by.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/PrimitiveMesh.h"

namespace {

using namespace platform;

// Each shape is centred on the origin: the test takes the lower corner as the negated boundsMax.
struct ShapeRow {
    PrimitiveMesh shape;
    const char* name;
    glm::vec3 boundsMax;
    double volume;  // enclosed volume (m3), or for the open plane its area (m2)
};

TEST(PrimitiveMeshTest, ShapesFaceOutwardsAndHaveTheirSizes) {
    constexpr double kPi = 3.14159265358979;
    // Volumes follow from a radius of 0.5. The sphere is 4/3 * pi * 0.125 = pi/6. The capsule is a
    // cylinder of height 1 (pi * 0.25) plus two half spheres (pi/6), which puts its top at 0.5 +
    // 0.5 = 1. The cylinder has height 2.
    const ShapeRow rows[] = {
        {PrimitiveMesh::Box, "box", glm::vec3(0.5f), 1.0},
        {PrimitiveMesh::Plane, "plane", {5.f, 0.f, 5.f}, 100.0},
        {PrimitiveMesh::Sphere, "sphere", glm::vec3(0.5f), kPi / 6},
        {PrimitiveMesh::Capsule, "capsule", {0.5f, 1.f, 0.5f}, kPi * 0.25 + kPi / 6},
        {PrimitiveMesh::Cylinder, "cylinder", {0.5f, 1.f, 0.5f}, kPi * 0.25 * 2},
    };
    for (const ShapeRow& row : rows) {
        SCOPED_TRACE(row.name);
        const MeshData m = buildPrimitiveMesh(row.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo, hi;
        primitiveBounds(row.shape, lo, hi);
        EXPECT_EQ(hi, row.boundsMax);
        EXPECT_EQ(lo, -row.boundsMax);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m.boundsMin[a], lo[a], 1e-5f);
            EXPECT_NEAR(m.boundsMax[a], hi[a], 1e-5f);
        }
        glm::dvec3 normalSum(0.0);
        double volume = 0, area = 0;
        int inward = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            const glm::dvec3 face = glm::cross(glm::dvec3(b.position - a.position), glm::dvec3(c.position - a.position));
            // A triangle with no area has no direction to compare; its dot product of about zero
            // would otherwise be counted as inward.
            if (glm::length(face) < 1e-12) continue;
            // Counter-clockwise seen from where the vertex normals point.
            if (glm::dot(face, glm::dvec3(a.normal + b.normal + c.normal)) <= 0) ++inward;
            // Half the cross product is the triangle's area along its facing direction. These
            // vectors cancel over a closed surface, while the flat plane's add up to its full 100
            // m2 along y.
            normalSum += face * 0.5;
            area += glm::length(face) * 0.5;
            // Signed volume of the tetrahedron from the origin to this triangle. Summed over a
            // closed surface it gives the enclosed volume, negative if the winding is reversed.
            volume += glm::dot(glm::dvec3(a.position), glm::cross(glm::dvec3(b.position), glm::dvec3(c.position))) / 6;
        }
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
        for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        if (row.shape == PrimitiveMesh::Plane) {
            EXPECT_NEAR(area, row.volume, 1e-3);
            EXPECT_NEAR(normalSum.y, row.volume, 1e-3) << "the plane faces up";
        } else {
            EXPECT_NEAR(glm::length(normalSum), 0.0, 1e-4) << "a closed surface";
            // The 3% margin allows for flat triangles cutting inside a curved surface.
            EXPECT_NEAR(volume, row.volume, row.volume * 0.03) << "positive: the surface faces out";
        }
    }
}

}  // namespace
