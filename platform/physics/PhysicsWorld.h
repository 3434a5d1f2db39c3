#pragma once
// The game's physics: bodies on Bullet, addressed by BodyId handles, with layers, fixed steps,
// first-hit ray casts, sphere overlaps, and trigger / collision events gathered after each step.
//
// Events: step() rebuilds events() from the pairs touching after the step compared with those of
// the step before. A body destroyed, disabled or moved to a layer that no longer touches while it
// touches others produces its exit events at the next step (its handle is stale by then; the
// events carry its user id). Triggers never report static bodies or other triggers. What character
// movers touched (see CharacterMover) are collision pairs too, static bodies and other movers
// included.
//
// Joints hold two bodies together within limits (see JointDesc). A joint acts only while both of
// its bodies are in the world and one of them is dynamic, and it is removed with either body.
//
// Calls with a stale or invalid BodyId or JointId log a warning and do nothing (getters return
// zero values).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Force.h"
#include "platform/physics/JointDesc.h"
#include "platform/physics/JointTable.h"
#include "platform/physics/LayerBodies.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/ShapeDesc.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btSphereShape;

namespace platform {

class BodyPairFilter;
class CharacterMover;

struct BodyTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsWorld {
public:
    // Rays longer than this are cut to it.
    static constexpr float kMaxRayDistance = 10000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Layers.
    const LayerTable& layers() const { return layers_; }
    bool setLayerName(int layer, std::string_view name) { return layers_.setName(layer, name); }
    void setLayersCollide(int a, int b, bool collide);
    template <class... Names> std::uint32_t layerMask(const Names&... names) const {
        return layers_.mask({std::string_view(names)...});
    }

    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    // Bodies. An unusable description is logged and yields an invalid id.
    BodyId createBody(const BodyDesc& desc);
    void destroyBody(BodyId id);
    bool contains(BodyId id) const { return bodies_.find(id) != nullptr; }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Teleports. A kinematic body moved this way is swept from where it was at the last step, so
    // triggers on its path notice it even when it jumps past them.
    void setTransform(BodyId id, glm::vec3 position, glm::quat rotation);
    BodyTransform transform(BodyId id) const;
    // Replaces the shape; the body keeps its other settings.
    bool setShape(BodyId id, const ShapeDesc& shape);
    // Between dynamic and kinematic; static bodies stay static.
    void setKinematic(BodyId id, bool kinematic);
    BodyKind kind(BodyId id) const;
    bool isTrigger(BodyId id) const;
    // A disabled body is out of the world (no contacts, not seen by queries) but keeps its settings.
    void setEnabled(BodyId id, bool enabled);
    bool isEnabled(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;
    std::uint64_t userId(BodyId id) const;
    void setGravityEnabled(BodyId id, bool enabled);
    // A group number no body has yet, for a set of bodies that must not touch each other.
    std::uint32_t newCollisionGroup() { return ++lastCollisionGroup_; }
    void setCollisionGroup(BodyId id, std::uint32_t group);
    // A ghost stays in the world, keeps its joints and moves, but nothing meets it.
    void setGhost(BodyId id, bool ghost);

    // Joints. An unusable description (a missing body, both the same, limits not finite or out of
    // order) is logged and yields an invalid id.
    JointId createJoint(const JointDesc& desc);
    void destroyJoint(JointId id);
    bool contains(JointId id) const { return joints_.find(id) != nullptr; }
    std::size_t jointCount() const { return joints_.size(); }

    glm::vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity);
    // Forces act on dynamic bodies only; others ignore them quietly, as a kinematic switch expects.
    void addForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force, ForceSpace space = ForceSpace::World);
    void addTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force,
                   ForceSpace space = ForceSpace::World);
    void setContinuousForce(BodyId id, const ContinuousForce& force);
    void clearContinuousForce(BodyId id);

    // One fixed step of `dt` seconds, then the events of that step.
    void step(float dt);
    const PhysicsEvents& events() const { return contacts_.events(); }

    // The first body the ray meets within maxDistance, exactly (boxes, spheres and capsules are
    // solved in closed form, meshes triangle by triangle). A ray starting inside a box, sphere or
    // capsule does not see it; mesh faces stop rays from either side.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  std::uint32_t mask = LayerTable::kAllLayers, BodyId ignore = {},
                                  TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Writes the bodies whose shapes reach into the sphere (touching counts), at most out.size()
    // of them, in no particular order; returns how many it wrote. Allocates nothing.
    int overlapSphere(glm::vec3 centre, float radius, std::uint32_t mask, std::span<BodyId> out,
                      TriggerQuery triggers = TriggerQuery::Ignore);

private:
    friend class CharacterMover;

    BodyRecord* find(BodyId id, const char* what) const;
    void addToWorld(BodyRecord& record);
    void removeFromWorld(BodyRecord& record);
    void wakeNeighbours(const btCollisionObject& object);
    void applyKind(BodyRecord& record);
    void applyContinuousForce(BodyRecord& record);
    void sweepTeleportedBodies();
    void addMover(CharacterMover& mover);
    void removeMover(CharacterMover& mover);
    void reportMoverTouches();
    void removeFilteredPairs();
    void attachJoints(const BodyRecord& record);
    void detachJoints(const BodyRecord& record);
    void updateJoint(JointRecord& joint);
    void eraseJoint(JointRecord& joint);

    LayerTable layers_;
    BodyTable bodies_;
    JointTable joints_;
    std::uint32_t lastCollisionGroup_ = 0;
    LayerBodies layerBodies_;
    ContactTracker contacts_;
    // A kinematic body teleported since the last step, with where its convex shape's centre was
    // then and is now, and how far that may go without a sweep (below 0: ask the record).
    struct Teleport {
        BodyId id;
        btVector3 from;
        btVector3 to;
        btScalar reach;
    };
    std::vector<Teleport> teleported_;
    std::uint64_t sweepRound_ = 1;
    std::vector<CharacterMover*> movers_;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<BodyPairFilter> pairFilter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
};

}  // namespace platform
