/*
 * Keeps each started routine in a numbered slot and runs it from one wait to the next. start()
 * runs a routine at once up to its first wait; after that the two resume passes pick those whose
 * wait is over. A routine that ends or is stopped gives up its frame in finish(), but its slot
 * stays in the active list until compact() runs at the end of a pass, so the lists hold still
 * while routines start and stop one another.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_)
        if (s && s->root) s->root.destroy();
}

std::uint64_t RoutineScheduler::start(Component& owner, Routine routine) {
    // A result of 0 means nothing was started; a routine refused below is destroyed with the
    // parameter that holds it.
    if (!routine.valid()) return 0;
    if (!owner.gameObject()->activeInHierarchy()) {
        logError("cannot start a routine on '", owner.gameObject()->name(), "' (", owner.type().name,
                 "): the object is inactive; the routine is dropped");
        return 0;
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = std::uint32_t(states_.size());
        states_.push_back(std::make_unique<RoutineState>());
    }
    // The state is held by pointer, so this reference stays good even if the routine starts others
    // and states_ grows.
    RoutineState& s = *states_[slot];
    s = RoutineState{};
    // Generation 3 in slot 5 gives 0x0000000300000005. stop() finds the slot in the low half and
    // compares the whole id, so an old id does not stop the slot's next routine.
    s.id = (std::uint64_t(nextGeneration_++) << 32) | slot;
    s.owner = Ref<Component>(&owner);
    s.root = routine.release();
    s.leaf = s.root;
    s.scheduler = this;
    s.root.promise().state = &s;
    active_.push_back(slot);
    owner.routines_.push_back(s.id);
    ++live_;
    const std::uint64_t id = s.id;
    resume(s);
    return id;
}

void RoutineScheduler::resume(RoutineState& s) {
    // Cleared before the resume, because the routine's next wait writes these fields while it
    // runs.
    s.wait = WaitKind::None;
    s.until = nullptr;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.done || s.killed) finish(std::uint32_t(s.id & 0xffffffffu));
}

void RoutineScheduler::finish(std::uint32_t slot) {
    RoutineState& s = *states_[slot];
    if (!s.root) return;
    // Destroying the root frame destroys any child routine it is awaiting.
    Routine::Handle root = std::exchange(s.root, {});
    if (Component* owner = s.owner.get()) {
        auto& ids = owner->routines_;
        ids.erase(std::remove(ids.begin(), ids.end(), s.id), ids.end());
    }
    s.leaf = {};
    s.until = nullptr;
    s.done = true;
    --live_;
    needsCompact_ = true;
    // Comes last: destructors in the frame may call back into the scheduler, which by now sees
    // this routine as finished.
    root.destroy();
}

void RoutineScheduler::kill(RoutineState& s) {
    if (!s.root) return;
    // A coroutine must be suspended when it is destroyed, so one that stops itself is only marked
    // here and resume() finishes it.
    if (s.running) s.killed = true;
    else finish(std::uint32_t(s.id & 0xffffffffu));
}

void RoutineScheduler::stop(std::uint64_t id) {
    const std::uint32_t slot = std::uint32_t(id & 0xffffffffu);
    if (slot >= states_.size() || states_[slot]->id != id) return;
    kill(*states_[slot]);
}

void RoutineScheduler::stopAll(Component& owner) {
    // Works on a copy, since finish() erases ids from the owner's list.
    const std::vector<std::uint64_t> ids = owner.routines_;
    for (std::uint64_t id : ids) stop(id);
}

void RoutineScheduler::resumeFrameWaits() {
    const World& w = world_;
    const std::int64_t frame = w.time().frameCount();
    const double now = w.time().time();
    const double real = w.time().realtimeSinceStartup();
    // The count is fixed up front, so routines started during the pass are left for a later one.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[active_[i]];
        if (!s.root || s.running || frame <= s.waitFrame) continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::NextFrame: ready = true; break;
            // With a wake time of 5.2, a clock at 5.19995 is already enough.
            case WaitKind::GameTime: ready = now + kTimeEpsilon >= s.wakeAt; break;
            case WaitKind::RealTime: ready = real + kTimeEpsilon >= s.wakeAt; break;
            case WaitKind::Until: ready = !s.until || s.until(); break;
            case WaitKind::EndOfFrame:
            case WaitKind::None: break;
        }
        if (ready) resume(s);
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[active_[i]];
        // No frame check here: a wait begun earlier in this frame ends in it, while one begun
        // again during this pass holds until the next call.
        if (s.root && !s.running && s.wait == WaitKind::EndOfFrame) resume(s);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Slots are reused only here, so a slot is never twice in the active list.
    std::size_t out = 0;
    // Packs in place and keeps start order: slots 4, 7, 2 with 7 finished become 4, 2, and 7 goes
    // to the free list.
    for (std::uint32_t slot : active_) {
        if (states_[slot]->root) active_[out++] = slot;
        else free_.push_back(slot);
    }
    active_.resize(out);
}

}  // namespace platform

