#pragma once
// Makes its object's collider a body the simulation moves (or, kinematic, one that code moves
// and that pushes others). Forces, velocity and the kinematic switch act on that body.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Force.h"

namespace platform {

class Collider;

class Rigidbody : public Component {
public:
    float mass = 1.f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool continuousCollision = false;

    void setKinematic(bool kinematic);
    void setUseGravity(bool use);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& v);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Forces re-applied every step until changed (the continuous-force mode).
    void setContinuousForce(const ContinuousForce& f);
    void clearContinuousForce();
    void SetKinematic(bool kinematic) { setKinematic(kinematic); }

    void onEnable() override;
    void onDisable() override;

private:
    BodyId body() const;
    Collider* collider() const;
    bool appliedKinematic_ = false;
};

}  // namespace platform
