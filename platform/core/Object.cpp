/*
 * Gives each object a slot in a shared table, reusing freed slots before adding new ones. The
 * table starts with one entry already in it, which keeps slot 0 out of use.
 */
#include "platform/core/Object.h"

namespace platform {

std::vector<Object::Slot>& Object::table() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& Object::freeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

Object::Object() {
    auto& slots = table();
    auto& free = freeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = std::uint32_t(slots.size());
        slots.push_back({});
    }
    slots[slot].object = this;
    handle_ = {slot, slots[slot].generation};
}

Object::~Object() {
    Slot& s = table()[handle_.slot];
    s.object = nullptr;
    // If slot 3 was at generation 0, its next owner gets {3, 1}, which an old {3, 0} does not
    // match.
    ++s.generation;
    freeSlots().push_back(handle_.slot);
}

}  // namespace platform
