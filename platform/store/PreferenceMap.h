#pragma once
// The in-memory form of the stored preferences: one typed value per case-sensitive key. The hash
// is transparent so that a lookup by std::string_view builds no std::string.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;

struct PreferenceKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using PreferenceMap = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

// Changes that have not reached the file yet, the newest per key: a value to write, or none
// for a key to delete.
struct PendingWrites {
    bool clearAll = false;  // every key is deleted before the changes below are written
    std::unordered_map<std::string, std::optional<PreferenceValue>, PreferenceKeyHash, std::equal_to<>> keys;

    bool empty() const { return !clearAll && keys.empty(); }
    void clear() {
        clearAll = false;
        keys.clear();
    }
};

}  // namespace platform
