/*
 * Answers ray, distance, overlap and sweep questions about single shapes in closed form. raycast
 * and distanceTo carry the query into the shape's own frame, where it is centred on the origin and
 * a capsule stands along y. The upright-capsule functions stay in world axes and shrink the moving
 * capsule to a point while the other grows by its size, so a sweep becomes a call to
 * raycastCapsule. Directions must be unit vectors, since ray parameters are used as distances.
 * Meshes have no closed form here and get no hit, or an infinite distance.
 */
#include "platform/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::shapes {

namespace {

// Entry into a sphere at `centre`; false when the ray misses it or starts inside it.
bool enterSphere(const btVector3& centre, float radius, const btVector3& from, const btVector3& direction,
                 float& t) {
    // Solves t² + 2bt + c = 0, which has no leading factor because the direction is a unit vector.
    // From 5 away, aimed at the centre of a sphere of radius 1: b = -5, c = 24, the discriminant
    // is 1 and t = 4.
    const btVector3 offset = from - centre;
    const float b = offset.dot(direction);
    const float c = offset.length2() - radius * radius;
    if (c <= 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    t = -b - std::sqrt(discriminant);
    // The smaller root is the entry; a negative one means the sphere lies behind the start.
    return t >= 0.0f;
}

// Intersects the ray's stretches between each pair of faces: the latest entry must come before the
// earliest exit. With half extents of 1, a ray from (-3, 0, 0) along +x enters at 2 and would
// leave at 4, so t is 2 and the normal is -x.
bool raycastBox(const btVector3& half, const btVector3& from, const btVector3& direction, float& t,
                btVector3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, and dividing would give infinity or
        // NaN. It misses if it starts outside the slab; otherwise this axis sets no limit.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (std::fabs(from[i]) > half[i]) return false;
            continue;
        }
        float near = (-half[i] - from[i]) / direction[i];
        float far = (half[i] - from[i]) / direction[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    // A negative entry means the ray starts inside or the box is behind it. A start exactly on a
    // face the ray enters through counts as a hit at 0, unlike for spheres and capsules, which
    // report no hit from their surface.
    if (axis < 0 || enter < 0.0f) return false;
    t = enter;
    normal.setZero();
    normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool raycastCapsule(float radius, float half, const btVector3& from, const btVector3& direction, float& t,
                    btVector3& normal) {
    // The nearest point of the core segment decides whether the start is inside.
    const float axial = std::clamp(from.y(), -half, half);
    if ((from - btVector3(0.0f, axial, 0.0f)).length2() <= radius * radius) return false;
    // The side: x² + z² = r² between the caps.
    const float a = direction.x() * direction.x() + direction.z() * direction.z();
    // A ray along y never meets the side, and dividing by a would fail, so only the caps are left.
    if (a > 1e-12f) {
        const float b = from.x() * direction.x() + from.z() * direction.z();
        const float c = from.x() * from.x() + from.z() * from.z() - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float side = (-b - std::sqrt(discriminant)) / a;
            const float y = from.y() + side * direction.y();
            // Beyond the straight part the infinite cylinder is not the capsule's surface, so the
            // caps decide.
            if (side >= 0.0f && std::fabs(y) <= half) {
                t = side;
                const btVector3 point = from + direction * side;
                normal = btVector3(point.x(), 0.0f, point.z()) / radius;
                return true;
            }
        }
    }
    // Otherwise the ray enters through a cap, on the cap's outer half.
    bool found = false;
    for (const float end : {half, -half}) {
        float cap = 0.0f;
        const btVector3 centre(0.0f, end, 0.0f);
        if (!enterSphere(centre, radius, from, direction, cap) || (found && cap >= t)) continue;
        const btVector3 point = from + direction * cap;
        // The inner half of each end sphere lies within the capsule and is no surface. With half
        // at 0 neither test applies, and the capsule is one whole sphere.
        if ((end > 0.0f && point.y() < end) || (end < 0.0f && point.y() > end)) continue;
        t = cap;
        normal = (point - centre) / radius;
        found = true;
    }
    return found;
}

// The centre of a capsule shape standing upright (upside down counts: a capsule is symmetric).
bool uprightCentre(const CollisionShape& shape, const btTransform& bodyTransform, btVector3& centre) {
    if (shape.type() != ShapeType::Capsule) return false;
    const btTransform world = bodyTransform * shape.convexOffset();
    // This is the cosine of the tilt, so only about 0.08 degrees of lean is tolerated.
    if (std::fabs(world.getBasis().getColumn(1).y()) < 1.0f - 1e-6f) return false;
    centre = world.getOrigin();
    return true;
}

}  // namespace

bool raycast(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& from,
             const btVector3& direction, float maxDistance, float& distance, btVector3& normal) {
    const btTransform world = bodyTransform * shape.convexOffset();
    const btVector3 localFrom = world.invXform(from);
    // The transpose undoes a pure rotation and keeps the direction's length, so t is already a
    // world distance.
    const btVector3 localDirection = world.getBasis().transpose() * direction;
    float t = 0.0f;
    btVector3 localNormal(0.0f, 0.0f, 0.0f);
    bool hit = false;
    switch (shape.type()) {
        case ShapeType::Sphere:
            hit = enterSphere(btVector3(0.0f, 0.0f, 0.0f), shape.radius(), localFrom, localDirection, t);
            if (hit) localNormal = (localFrom + localDirection * t) / shape.radius();
            break;
        case ShapeType::Box: hit = raycastBox(shape.halfExtents(), localFrom, localDirection, t, localNormal); break;
        case ShapeType::Capsule:
            hit = raycastCapsule(shape.radius(), shape.halfSegment(), localFrom, localDirection, t, localNormal);
            break;
        case ShapeType::Mesh: return false;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = world.getBasis() * localNormal;
    return true;
}

// Zero anywhere inside or on the solid. For a box with half extents of 1, the point (4, 5, 0) lies
// 3 and 4 outside along x and y, giving 5.
float distanceTo(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& point) {
    const btTransform world = bodyTransform * shape.convexOffset();
    const btVector3 local = world.invXform(point);
    switch (shape.type()) {
        case ShapeType::Sphere: return std::max(0.0f, local.length() - shape.radius());
        case ShapeType::Capsule: {
            const float axial = std::clamp(local.y(), -shape.halfSegment(), shape.halfSegment());
            return std::max(0.0f, (local - btVector3(0.0f, axial, 0.0f)).length() - shape.radius());
        }
        case ShapeType::Box: {
            const btVector3& half = shape.halfExtents();
            const btVector3 outside(std::max(0.0f, std::fabs(local.x()) - half.x()),
                                    std::max(0.0f, std::fabs(local.y()) - half.y()),
                                    std::max(0.0f, std::fabs(local.z()) - half.z()));
            return outside.length();
        }
        case ShapeType::Mesh: break;
    }
    return std::numeric_limits<float>::infinity();
}

// The return value tells whether the shape is an upright capsule, not whether the two overlap;
// depth tells that. With radii of 0.5 each, axes 0.8 apart side by side give a depth of 0.2, and
// 1.5 apart give -0.5, a gap.
bool penetrateUprightCapsule(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& centre,
                             float half, float radius, float& depth, btVector3& out) {
    btVector3 other;
    if (!uprightCentre(shape, bodyTransform, other)) return false;
    const float sumHalf = half + shape.halfSegment();
    const btVector3 start = centre - other;
    // The distance between two vertical segments equals that from one centre to a segment with
    // both half lengths added.
    const btVector3 offset = start - btVector3(0.0f, std::clamp(start.y(), -sumHalf, sumHalf), 0.0f);
    const float length = offset.length();
    // On the other's axis every way out is as short: take one that stays the same.
    out = length > 1e-6f ? offset / length : btVector3(1.0f, 0.0f, 0.0f);
    depth = radius + shape.radius() - length;
    return true;
}

// False means the shape is not an upright capsule and the caller needs another method. True with
// an empty hit means nothing was found to stop the move.
bool sweepUprightCapsule(const CollisionShape& shape, const btTransform& bodyTransform, const btVector3& from,
                         float half, float radius, const btVector3& direction, float maxDistance,
                         std::optional<SweepHit>& hit) {
    hit.reset();
    btVector3 centre;
    if (!uprightCentre(shape, bodyTransform, centre)) return false;
    const float sumRadius = radius + shape.radius();
    const float sumHalf = half + shape.halfSegment();
    const btVector3 start = from - centre;

    SweepHit found;
    const float axial = std::clamp(start.y(), -sumHalf, sumHalf);
    const btVector3 offset = start - btVector3(0.0f, axial, 0.0f);
    // Contact at the start is handled apart because raycastCapsule reports no hit from inside or
    // on the surface. The normal points away from the other axis, whatever the direction of
    // travel.
    if (offset.length2() <= sumRadius * sumRadius) {
        const float length = offset.length();
        if (length < 1e-6f) return true;  // centred on the other's axis: no way out to prefer
        found.normal = offset / length;
    } else if (!raycastCapsule(sumRadius, sumHalf, start, direction, found.distance, found.normal) ||
               found.distance > maxDistance) {
        return true;
    }
    // Where the straight parts face each other, the contact is a line: take its middle.
    const float at = from.y() + direction.y() * found.distance;
    // The shared height of both straight parts: a moving centre at y = 2 with half 1 spans 1 to 3,
    // another at 0 with half 1.5 spans -1.5 to 1.5, so they share 1 to 1.5 and the contact is at
    // 1.25. With no shared height, the other's nearer segment end is used.
    const float low = std::max(at - half, centre.y() - shape.halfSegment());
    const float high = std::min(at + half, centre.y() + shape.halfSegment());
    const float y = low <= high ? 0.5f * (low + high)
                                : (at > centre.y() ? centre.y() + shape.halfSegment() : centre.y() - shape.halfSegment());
    // Steps out by the other capsule's own radius, not the sum, so the point lies on its surface.
    found.point = btVector3(centre.x(), y, centre.z()) + found.normal * shape.radius();
    hit = found;
    return true;
}

}  // namespace platform::shapes
