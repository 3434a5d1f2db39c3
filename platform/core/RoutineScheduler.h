#pragma once
// Owns running routines, resumes them at the frame's two routine steps, and stops them when
// their component is destroyed or its object deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Component;
class World;

struct RoutineState {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    std::int64_t waitFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool done = false;
    bool killed = false;
    class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    std::uint64_t start(Component& owner, Routine routine);
    void stop(std::uint64_t id);
    void stopAll(Component& owner);
    // Step 7 of the frame: next-frame, game-time, real-time and condition waits.
    void resumeFrameWaits();
    // Step 12: end-of-frame waits.
    void resumeEndOfFrame();
    std::size_t activeCount() const { return live_; }

    World& world() const { return world_; }

private:
    void resume(RoutineState& s);
    void finish(std::uint32_t index);
    void kill(RoutineState& s);
    void compact();

    World& world_;
    std::vector<std::unique_ptr<RoutineState>> states_;  // by slot
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // slots of live routines, in start order
    std::uint32_t nextGeneration_ = 1;
    std::size_t live_ = 0;
    bool needsCompact_ = false;
};

}  // namespace platform
