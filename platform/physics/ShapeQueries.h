#pragma once
// Exact ray and distance tests against boxes, spheres and capsules (internal to platform/physics).
// Bullet answers these with iterative convex casts and contact algorithms, which are slower and,
// for rays, up to a couple of centimetres off; meshes still go through Bullet.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/physics/CollisionShape.h"

namespace platform::shapes {

// First point where the ray from `from` along the unit `direction` enters the convex shape within
// maxDistance. A ray that starts inside the shape does not hit it.
bool raycast(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& from,
             const btVector3& direction, float maxDistance, float& distance, btVector3& normal);

// Distance from `point` to the convex shape's surface; 0 when the point is inside.
float distanceTo(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& point);

}  // namespace platform::shapes
