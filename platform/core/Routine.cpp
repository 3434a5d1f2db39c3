/*
 * Passes control between nested coroutines and records what a suspended one waits for. Awaiting a
 * child makes it the leaf of the shared RoutineState, and its end hands the leaf back to the
 * parent, so resuming the leaf continues the innermost routine. The wait types fill in that same
 * state and let control fall back to whoever resumed the leaf.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"

namespace platform {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    // A root has no parent to go on with; the scheduler destroys its frame once resume() has
    // control again.
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Control goes on to final_suspend from here, so a parent awaiting this routine continues as
    // if it had returned.
    logError("a routine ended with an exception; it is stopped and play goes on");
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    child.state->leaf = handle_;
    return handle_;
}

namespace {
void beginWait(Routine::Handle h, WaitKind kind, double wakeAt) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    s->wakeAt = wakeAt;
    // resumeFrameWaits skips a wait until the frame count exceeds this: a 0 s wait begun in frame
    // 10 ends in frame 11 at the earliest.
    s->waitFrame = s->scheduler->world().time().frameCount();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const World& w = h.promise().state->scheduler->world();
    beginWait(h, WaitKind::GameTime, w.time().time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    const World& w = h.promise().state->scheduler->world();
    beginWait(h, WaitKind::RealTime, w.time().realtimeSinceStartup() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { beginWait(h, WaitKind::NextFrame, 0); }

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { beginWait(h, WaitKind::EndOfFrame, 0); }

void WaitUntil::await_suspend(Routine::Handle h) {
    beginWait(h, WaitKind::Until, 0);
    h.promise().state->until = condition;
}

}  // namespace platform
