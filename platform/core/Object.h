#pragma once
// Base of everything a Ref can point at (game objects and components), and the handle table
// that makes a reference read as null once its target is gone: each live object owns a slot,
// and destroying it bumps the slot's generation so old handles no longer match.

#include <cstdint>
#include <vector>

namespace platform {

class World;

struct Handle {
    std::uint32_t slot = 0;  // 0 is never handed out: a default Handle is null
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;

    // The handle as one number (services that keep ids of their own store it as a user id).
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | slot; }
    static Handle fromKey(std::uint64_t k) { return {std::uint32_t(k & 0xffffffffu), std::uint32_t(k >> 32)}; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // Resolves a handle to its live object, or nullptr once that object was destroyed.
    static Object* resolve(Handle h) {
        auto& slots = table();
        if (h.slot == 0 || h.slot >= slots.size()) return nullptr;
        const Slot& s = slots[h.slot];
        return s.generation == h.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static std::vector<Slot>& table();
    static std::vector<std::uint32_t>& freeSlots();

    Handle handle_;
};

}  // namespace platform
