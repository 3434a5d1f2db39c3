/*
 * Keeps each scheduled call in a slot of entries_ and orders the slots by a heap of due times.
 * Cancelling only marks the slot dead; run drops the heap item when it reaches the front and only
 * then frees the slot for reuse. pendingCalls_ in each component counts its live entries, so that
 * cancel and isPending can skip the scan when there are none.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void DelayedCalls::push(std::uint32_t e) {
    // The item copies due and seq, so the heap's order does not depend on later changes to the
    // entry. With later as the comparison, the earliest due time is at the front, and equal times
    // run in the order they were scheduled.
    heap_.push_back({entries_[e].due, entries_[e].seq, e});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// Marks an entry dead and corrects both counts, once only. The slot is not put on the free list
// here, because a heap item may still refer to it.
void DelayedCalls::release(std::uint32_t e) {
    Entry& entry = entries_[e];
    if (!entry.alive) return;
    entry.alive = false;
    if (Component* c = entry.target.get()) --c->pendingCalls_;
    entry.target.reset();
    --live_;
}

void DelayedCalls::schedule(Component& target, const MethodInfo& method, double due, double period) {
    std::uint32_t e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        e = std::uint32_t(entries_.size());
        entries_.emplace_back();
    }
    entries_[e] = {Ref<Component>(&target), &method, due, period, nextSeq_++, true};
    ++target.pendingCalls_;
    ++live_;
    push(e);
}

void DelayedCalls::cancel(Component& target, std::string_view method) {
    if (target.pendingCalls_ == 0) return;
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        if (entry.alive && entry.target.get() == &target && entry.method->name == method) release(e);
    }
}

void DelayedCalls::cancelAll(Component& target) {
    if (target.pendingCalls_ == 0) return;
    for (std::uint32_t e = 0; e < entries_.size(); ++e)
        if (entries_[e].alive && entries_[e].target.get() == &target) release(e);
}

bool DelayedCalls::isPending(const Component& target, std::string_view method) const {
    if (target.pendingCalls_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.alive && entry.target.get() == &target && entry.method->name == method;
    });
}

// Runs everything due by now, earliest first. A repeating call that fell behind catches up within
// one flush: due at 1.0 with a period of 0.5, at now = 2.1 it runs for 1.0, 1.5 and 2.0 and is
// next due at 2.5.
void DelayedCalls::run(double now) {
    const std::uint64_t seqLimit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const HeapItem item = heap_.back();
        heap_.pop_back();
        Entry& entry = entries_[item.entry];
        // A stale heap item: the entry was cancelled (and maybe reused) since it was pushed.
        if (!entry.alive || entry.seq != item.seq) {
            if (!entry.alive && entry.seq == item.seq) free_.push_back(item.entry);
            continue;
        }
        // Scheduled during this flush, so it is set aside until the loop ends. Left in the heap, a
        // call that reschedules itself with no delay would keep the loop going forever.
        if (item.seq >= seqLimit) {
            deferred_.push_back(item);
            continue;
        }
        Component* target = entry.target.get();
        if (!target) {  // destroyed: its calls die with it
            --live_;
            entry.alive = false;
            free_.push_back(item.entry);
            continue;
        }
        const MethodInfo* method = entry.method;
        if (entry.period > 0) {
            // Counts from the old due time, not from now, so lateness does not add up. The entry
            // keeps its seq, which lets it run again in this same flush.
            entry.due += entry.period;
            heap_.push_back({entry.due, entry.seq, item.entry});
            std::push_heap(heap_.begin(), heap_.end(), later);
        } else {
            // The heap item is already popped, so the slot can be freed at once. target and method
            // were copied out beforehand, because the call may reuse the slot or make entries_
            // grow.
            release(item.entry);
            free_.push_back(item.entry);
        }
        // The call may schedule, cancel or destroy anything, this entry included.
        invokeMethod(*target, *method, Arg{});
    }
    for (const HeapItem& d : deferred_) {
        heap_.push_back(d);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
}

}  // namespace platform
