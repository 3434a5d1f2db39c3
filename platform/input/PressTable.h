#pragma once
// Pressed state of keys or named buttons with the frame edges: a key may be held by several
// holders at once (a keyboard key and a pad button bound to one name) and counts as held while
// any of them holds it. Down and up are true only in the frame the state changed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace platform {

template <class K>
class PressTable {
public:
    // Forgets last frame's edges.
    void beginFrame() {
        for (auto& [key, s] : states_) s.down = s.up = false;
    }

    void press(const K& key, std::uint64_t holder) {
        State& s = states_[key];
        if (s.holders.empty()) s.down = true;
        if (std::find(s.holders.begin(), s.holders.end(), holder) == s.holders.end()) s.holders.push_back(holder);
    }

    void release(const K& key, std::uint64_t holder) {
        auto it = states_.find(key);
        if (it == states_.end() || !forget(it->second.holders, holder)) return;
        if (it->second.holders.empty()) it->second.up = true;
    }

    void releaseHolder(std::uint64_t holder) {
        for (auto& [key, s] : states_)
            if (forget(s.holders, holder) && s.holders.empty()) s.up = true;
    }

    void releaseAll() {
        for (auto& [key, s] : states_)
            if (!s.holders.empty()) {
                s.holders.clear();
                s.up = true;
            }
    }

    // Q is K or anything K compares with (a string_view for named buttons).
    template <class Q>
    bool held(const Q& key) const {
        return with(key, [](const State& s) { return !s.holders.empty(); });
    }
    template <class Q>
    bool down(const Q& key) const {
        return with(key, [](const State& s) { return s.down; });
    }
    template <class Q>
    bool up(const Q& key) const {
        return with(key, [](const State& s) { return s.up; });
    }

private:
    struct State {
        // A few holders at most; the list keeps its storage, so pressing again takes no memory.
        std::vector<std::uint64_t> holders;
        bool down = false;
        bool up = false;
    };
    static bool forget(std::vector<std::uint64_t>& holders, std::uint64_t holder) {
        const auto it = std::find(holders.begin(), holders.end(), holder);
        if (it == holders.end()) return false;
        *it = holders.back();
        holders.pop_back();
        return true;
    }
    template <class Q, class F>
    bool with(const Q& key, F f) const {
        auto it = states_.find(key);
        return it != states_.end() && f(it->second);
    }

    std::map<K, State, std::less<>> states_;
};

}  // namespace platform
