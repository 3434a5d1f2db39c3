#pragma once
// Slots of body records with generations (internal to platform/physics): ids of destroyed
// bodies stop resolving, and freed slots are reused.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BodyId.h"
#include "platform/physics/BodyRecord.h"

namespace platform {

class BodyTable {
public:
    // Stores the record and writes its id into it.
    BodyId insert(std::unique_ptr<BodyRecord> record);
    // Null for ids that are invalid, stale or out of range.
    BodyRecord* find(BodyId id) const;
    std::unique_ptr<BodyRecord> erase(BodyId id);
    std::size_t size() const { return size_; }

    template <class Fn> void forEach(Fn&& fn) const {
        for (const Slot& slot : slots_) {
            if (slot.record) fn(*slot.record);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<BodyRecord> record;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t size_ = 0;
};

}  // namespace platform
