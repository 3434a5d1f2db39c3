#pragma once
// Exact ray and distance tests against boxes, spheres and capsules, and sweeps and overlaps between
// upright capsules (internal to platform/physics).
// Bullet answers these with iterative convex casts and contact algorithms, which are slower and,
// for rays, up to a couple of centimetres off; meshes still go through Bullet.

#include <optional>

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

struct SweepHit {
    float distance = 0.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};  // from the shape towards the moving capsule
    btVector3 point{0.0f, 0.0f, 0.0f};   // on the shape's surface
};

// A capsule standing upright (centre `from`, half its straight part `half`, `radius`) moving along
// the unit `direction` against a capsule shape that stands upright too: false when `shape` is not
// one (sweep it with Bullet). Otherwise `hit` is where they first touch within maxDistance, or
// empty. Two parallel capsules touch where a point meets a capsule of both radii and both
// straight parts, which a ray finds exactly; capsules that overlap already touch at distance 0.
// How deep an upright capsule (centre `centre`, `half`, `radius`) sits in a capsule shape that
// stands upright too, and which way is out: false when `shape` is not one. `depth` is 0 or less
// when they do not overlap; `out` is a unit vector from the shape towards the capsule.
bool penetrateUprightCapsule(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& centre,
                             float half, float radius, float& depth, btVector3& out);

bool sweepUprightCapsule(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& from,
                         float half, float radius, const btVector3& direction, float maxDistance,
                         std::optional<SweepHit>& hit);

}  // namespace platform::shapes
