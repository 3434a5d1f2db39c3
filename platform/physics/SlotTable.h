#pragma once
// Slots of records with generations (internal to platform/physics): ids of removed records stop
// resolving, and freed slots are reused. `Id` has an index and a generation, 0 naming nothing;
// `Record` has an `id` the table writes.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class Record, class Id>
class SlotTable {
public:
    // Stores the record and writes its id into it.
    Id insert(std::unique_ptr<Record> record) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        // Generation 0 means "none"; skip it when the counter wraps.
        slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
        record->id = Id{index, slot.generation};
        slot.record = std::move(record);
        ++size_;
        return slot.record->id;
    }
    // Null for ids that are invalid, stale or out of range.
    Record* find(Id id) const {
        if (!id.valid() || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.record.get() : nullptr;
    }
    std::unique_ptr<Record> erase(Id id) {
        if (!find(id)) return nullptr;
        Slot& slot = slots_[id.index];
        free_.push_back(id.index);
        --size_;
        return std::move(slot.record);
    }
    std::size_t size() const { return size_; }

    template <class Fn> void forEach(Fn&& fn) const {
        for (const Slot& slot : slots_) {
            if (slot.record) fn(*slot.record);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<Record> record;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t size_ = 0;
};

}  // namespace platform
