#pragma once
// The world's physics: one Bullet world stepped at the fixed steps. Before each step, bodies
// that code moved follow their transforms; after it, simulated bodies write their transforms
// and trigger and contact callbacks reach every component of both objects.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/WorldService.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

class PhysicsService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Physics;
    explicit PhysicsService(World& world);
    ~PhysicsService() override;

    PhysicsWorld& bodies() { return physics_; }
    const LayerTable& layers() const { return physics_.layers(); }
    // Layer number by name, -1 when unknown.
    int nameToLayer(std::string_view name) const;
    template <class... Names> std::uint32_t layerMask(const Names&... names) const { return physics_.layerMask(names...); }

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t mask = LayerTable::kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
    bool linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                  std::uint32_t mask = LayerTable::kAllLayers);
    // Colliders whose shapes reach into the sphere, at most out.size(); returns how many.
    int overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> out,
                      std::uint32_t mask = LayerTable::kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);

    static Collider* colliderOf(std::uint64_t userId);

    void fixedStep(World& world, float dt) override;
    void shutdown(World& world) override;

private:
    friend class Collider;
    void add(Collider& c);
    void remove(Collider& c);
    void syncBeforeStep();
    // Brings one collider's body to its object's place and layer.
    void sync(Collider& c);
    void writeBackAfterStep();
    void dispatchEvents();

    World& world_;
    PhysicsWorld physics_;
    std::vector<Collider*> colliders_;
    std::uint64_t syncedChanges_ = ~std::uint64_t{0};  // Transform::changes() at the last walk
    bool newColliders_ = false;
    std::vector<BodyId> scratch_;
};

}  // namespace platform
