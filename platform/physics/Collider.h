#pragma once
// A collider gives its object a shape in the physics world: solid, or a trigger volume that
// reports what enters, stays and leaves. Without a Rigidbody on the object it is static (it
// follows its transform when moved); with one it is a dynamic or kinematic body. Sizes are
// scaled by the object's scale when the body is made.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ShapeDesc.h"

namespace platform {

class PhysicsService;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.f};

    BodyId body() const { return body_; }
    Rigidbody* attachedRigidbody() const;
    // Rebuilds the body (after changing its size or trigger flag from code).
    void rebuild();
    // Colliders sharing a group other than 0 never touch each other (see PhysicsWorld).
    std::uint32_t collisionGroup() const { return collisionGroup_; }
    void setCollisionGroup(std::uint32_t group);
    // Nothing meets a ghost (see PhysicsWorld::setGhost), so its body is left where it was while
    // its object moves, and joins the object's place when it stops being a ghost.
    bool ghost() const { return ghost_; }
    void setGhost(bool ghost);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    virtual ShapeDesc shape() const = 0;
    virtual void createBody(PhysicsService& physics);
    virtual void destroyBody(PhysicsService& physics);
    virtual void setBodyEnabled(PhysicsService& physics, bool enabled);

    BodyId body_;

private:
    friend class PhysicsService;
    int serviceIndex_ = -1;
    glm::vec3 syncedPosition_{0.f};
    glm::quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
    int syncedLayer_ = -1;
    std::uint32_t collisionGroup_ = 0;
    bool ghost_ = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};

protected:
    ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    ShapeDesc shape() const override;
};

// Stands along the object's y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;

protected:
    ShapeDesc shape() const override;
};

// A static triangle mesh (level geometry): three indices per triangle.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;

protected:
    ShapeDesc shape() const override;
};

}  // namespace platform
