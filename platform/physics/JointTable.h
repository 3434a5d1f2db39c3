#pragma once
// The joints of a PhysicsWorld (internal to platform/physics): slots with generations, like the
// bodies', each holding the Bullet constraint and the two bodies it binds.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "platform/physics/BodyId.h"
#include "platform/physics/JointDesc.h"

namespace platform {

struct JointRecord {
    JointId id;
    BodyId bodyA;
    BodyId bodyB;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
};

class JointTable {
public:
    JointId insert(std::unique_ptr<JointRecord> record);
    JointRecord* find(JointId id) const;
    std::unique_ptr<JointRecord> erase(JointId id);
    std::size_t size() const { return size_; }

    template <class Fn> void forEach(Fn&& fn) const {
        for (const Slot& slot : slots_) {
            if (slot.record) fn(*slot.record);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<JointRecord> record;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t size_ = 0;
};

}  // namespace platform
