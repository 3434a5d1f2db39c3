#pragma once
// The Bullet shape a body collides with, built from a ShapeDesc and owning every piece Bullet
// keeps pointers to (mesh arrays, the compound that carries a centre offset).

#include <memory>
#include <string_view>
#include <vector>

#include <LinearMath/btTransform.h>

#include "platform/physics/ShapeDesc.h"

class btCollisionShape;
class btCompoundShape;
class btConvexShape;
class btTriangleIndexVertexArray;

namespace platform {

class CollisionShape {
public:
    // Null (and an error naming `owner`) when the description is unusable.
    static std::unique_ptr<CollisionShape> create(const ShapeDesc& desc, std::string_view owner);

    ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    ShapeType type() const { return type_; }
    btCollisionShape* shape() const;
    // The convex part and where it sits in the body; null for meshes, which cannot be swept.
    const btConvexShape* convex() const { return convex_; }
    const btTransform& convexOffset() const { return offset_; }
    // Radius of a sphere that fits inside the shape: moves longer than this may skip thin volumes.
    float innerRadius() const { return innerRadius_; }
    // Exact sizes of the convex shapes, for queries that solve them in closed form.
    const btVector3& halfExtents() const { return halfExtents_; }  // box
    float radius() const { return radius_; }                       // sphere, capsule
    float halfSegment() const { return halfSegment_; }             // capsule: half its straight part

private:
    CollisionShape() = default;

    ShapeType type_ = ShapeType::Box;
    std::unique_ptr<btCollisionShape> child_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    const btConvexShape* convex_ = nullptr;
    btTransform offset_ = btTransform::getIdentity();
    float innerRadius_ = 0.0f;
    btVector3 halfExtents_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.0f;
    float halfSegment_ = 0.0f;
};

}  // namespace platform
