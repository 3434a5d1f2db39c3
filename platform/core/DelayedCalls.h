#pragma once
// The one queue of calls by method name that fall due on game time. Flushed once per frame,
// after update; a call scheduled or cancelled from inside the flush is safe, and one scheduled
// during the flush runs at the next flush at the earliest.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Component;
struct MethodInfo;

class DelayedCalls {
public:
    // period <= 0: once. Repeating calls keep their phase: the n-th call is due at
    // due + (n - 1) * period however late the frames come.
    void schedule(Component& target, const MethodInfo& method, double due, double period);
    void cancel(Component& target, std::string_view method);
    void cancelAll(Component& target);
    bool isPending(const Component& target, std::string_view method) const;
    std::size_t pendingCount() const { return live_; }

    void run(double now);

private:
    struct Entry {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        double due = 0;
        double period = 0;
        std::uint64_t seq = 0;
        bool alive = false;
    };
    struct HeapItem {
        double due;
        std::uint64_t seq;
        std::uint32_t entry;
    };
    static bool later(const HeapItem& a, const HeapItem& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    void push(std::uint32_t entry);
    void release(std::uint32_t entry);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<HeapItem> heap_;
    std::vector<HeapItem> deferred_;
    std::uint64_t nextSeq_ = 1;
    std::size_t live_ = 0;
};

}  // namespace platform
