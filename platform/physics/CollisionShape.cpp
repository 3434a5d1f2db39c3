/*
 * Checks a shape description and builds the Bullet shape for it, or logs the reason and returns
 * null. The result owns all that Bullet points into: the child shape, the compound that shifts it
 * off centre and, for a mesh, the vertex and index arrays. Boxes, spheres and capsules also leave
 * their plain dimensions beside the Bullet shape, whereas a mesh leaves only its triangles. A
 * centre is applied through the compound for the first three and added to the vertices for a mesh.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace platform {

namespace {

// Bullet rounds box edges by the margin; kept small so boxes are the sharp boxes that rays and
// overlaps solve exactly (2 mm at an edge), and smaller still for tiny boxes.
constexpr float kBoxMargin = 0.005f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Defined here, where the Bullet types are complete, because deleting through unique_ptr needs
// their full definitions.
CollisionShape::~CollisionShape() = default;

// The compound, when there is one, already contains the child, so it is the shape to use. The
// pointer is good only as long as this object lives.
btCollisionShape* CollisionShape::shape() const {
    return compound_ ? static_cast<btCollisionShape*>(compound_.get()) : child_.get();
}

std::unique_ptr<CollisionShape> CollisionShape::create(const ShapeDesc& desc, std::string_view owner) {
    std::unique_ptr<CollisionShape> result(new CollisionShape());
    result->type_ = desc.type;
    if (!finite(desc.centre)) {
        logError(owner, ": ", shapeTypeName(desc.type), " shape has a non-finite centre; body not created");
        return nullptr;
    }
    switch (desc.type) {
        case ShapeType::Box: {
            const glm::vec3 half = desc.halfExtents;
            // NaN compares false with everything, so the sign tests alone would let it through;
            // finite() catches it. A flat box, with one extent of 0, is refused too.
            if (!finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
                logError(owner, ": box half extents must be positive, got (", half.x, ", ", half.y, ", ", half.z,
                         "); body not created");
                return nullptr;
            }
            auto box = std::make_unique<btBoxShape>(bullet::toBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Half extents of 0.5 get the full 0.005, while a smallest one of 0.01 gets 0.0025.
            // The margin does not enlarge the box, since Bullet takes it out of the inner box.
            box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
            // Radius of the largest sphere about the centre that fits inside: half extents (1,
            // 0.2, 2) give 0.2.
            result->innerRadius_ = smallest;
            result->halfExtents_ = bullet::toBt(half);
            // A second, non-owning pointer to the child, taken before the move below empties the
            // local one.
            result->convex_ = box.get();
            result->child_ = std::move(box);
            break;
        }
        case ShapeType::Sphere: {
            if (!std::isfinite(desc.radius) || desc.radius <= 0.0f) {
                logError(owner, ": sphere radius must be positive, got ", desc.radius, "; body not created");
                return nullptr;
            }
            auto sphere = std::make_unique<btSphereShape>(desc.radius);
            result->innerRadius_ = desc.radius;
            result->radius_ = desc.radius;
            result->convex_ = sphere.get();
            result->child_ = std::move(sphere);
            break;
        }
        case ShapeType::Capsule: {
            if (!std::isfinite(desc.radius) || desc.radius <= 0.0f || !std::isfinite(desc.height)) {
                logError(owner, ": capsule needs a positive radius and a finite height, got radius ", desc.radius,
                         " height ", desc.height, "; body not created");
                return nullptr;
            }
            // A capsule shorter than its two caps is a sphere, as level data often assumes.
            const float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
            // Bullet wants the length of the straight part, not the full height. Radius 0.5 and
            // height 2 give 1 and a half segment of 0.5; height 0.6 would give -0.4 and is raised
            // to 0.
            auto capsule = std::make_unique<btCapsuleShape>(desc.radius, cylinder);
            result->innerRadius_ = desc.radius;
            result->radius_ = desc.radius;
            result->halfSegment_ = 0.5f * cylinder;
            result->convex_ = capsule.get();
            result->child_ = std::move(capsule);
            break;
        }
        case ShapeType::Mesh: {
            const std::size_t vertexCount = desc.vertices.size();
            // Each triangle takes three indices, so a remainder would mean an incomplete last one.
            if (desc.indices.empty() || desc.indices.size() % 3 != 0) {
                logError(owner, ": mesh needs a positive multiple of 3 indices, got ", desc.indices.size(),
                         "; body not created");
                return nullptr;
            }
            result->vertices_.reserve(vertexCount * 3);
            for (std::size_t i = 0; i < vertexCount; ++i) {
                const glm::vec3& v = desc.vertices[i];
                if (!finite(v)) {
                    logError(owner, ": mesh vertex ", i, " is not finite; body not created");
                    return nullptr;
                }
                const glm::vec3 moved = v + desc.centre;
                result->vertices_.insert(result->vertices_.end(), {moved.x, moved.y, moved.z});
            }
            result->indices_.reserve(desc.indices.size());
            for (std::size_t i = 0; i < desc.indices.size(); ++i) {
                // Bullet does not check indices, and one past the end would make it read outside
                // the vertex array. This also refuses a mesh without vertices, as even index 0 is
                // then out of range.
                if (desc.indices[i] >= vertexCount) {
                    logError(owner, ": mesh index ", i, " is ", desc.indices[i], " but the mesh has ", vertexCount,
                             " vertices; body not created");
                    return nullptr;
                }
                result->indices_.push_back(static_cast<int>(desc.indices[i]));
            }
            // Bullet copies this small record but not the arrays behind it. Their addresses are
            // taken only now that both are filled, and neither may grow or be freed while the
            // shape is in use.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(result->indices_.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(result->indices_.data());
            // Strides are in bytes from one triangle or vertex to the next: three packed 4-byte
            // values make 12.
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(vertexCount);
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(result->vertices_.data());
            part.m_vertexStride = 3 * sizeof(float);
            part.m_indexType = PHY_INTEGER;
            // Stated outright because a double-precision build of Bullet would otherwise expect
            // doubles.
            part.m_vertexType = PHY_FLOAT;
            result->meshData_ = std::make_unique<btTriangleIndexVertexArray>();
            result->meshData_->addIndexedMesh(part, PHY_INTEGER);
            // The flags ask for a quantized tree and for building it at once, so the triangles
            // must be complete by this point. Later edits to the vertices would not reach the
            // tree.
            result->child_ = std::make_unique<btBvhTriangleMeshShape>(result->meshData_.get(), true, true);
            return result;  // the centre is baked into the vertices
        }
    }
    // The switch has no default, so a type value outside the enum arrives here with no child.
    if (!result->child_) {
        logError(owner, ": unknown shape type ", static_cast<int>(desc.type), "; body not created");
        return nullptr;
    }
    // A centred shape skips the compound and its extra level in collision tests. The compound does
    // not own its child, so child_ has to stay alive beside it. With a single child the dynamic
    // tree is turned off, and 1 is the capacity to reserve.
    if (desc.centre != glm::vec3(0.0f)) {
        result->offset_.setOrigin(bullet::toBt(desc.centre));
        result->compound_ = std::make_unique<btCompoundShape>(false, 1);
        result->compound_->addChildShape(result->offset_, result->child_.get());
    }
    return result;
}

}  // namespace platform
