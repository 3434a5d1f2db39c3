/*
 * Keeps joint records in reusable slots addressed by index and generation. Erasing frees the slot,
 * and the next insert there raises its generation, so ids of the earlier joint no longer match.
 */
#include "platform/physics/JointTable.h"

#include <utility>

namespace platform {

JointId JointTable::insert(std::unique_ptr<JointRecord> record) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // Skips 0 when the counter wraps, because generation 0 marks an invalid id.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    record->id = JointId{index, slot.generation};
    slot.record = std::move(record);
    ++size_;
    return slot.record->id;
}

JointRecord* JointTable::find(JointId id) const {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.record.get() : nullptr;
}

std::unique_ptr<JointRecord> JointTable::erase(JointId id) {
    if (!find(id)) return nullptr;
    Slot& slot = slots_[id.index];
    free_.push_back(id.index);
    --size_;
    // Moving the record out leaves null in the slot, so a second erase of this id stops at find
    // and cannot free the index twice.
    return std::move(slot.record);
}

}  // namespace platform
