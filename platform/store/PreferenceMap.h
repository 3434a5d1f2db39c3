#pragma once
// The in-memory form of the stored preferences: one typed value per case-sensitive key. The hash
// is transparent so that a lookup by std::string_view builds no std::string.

#include <cstddef>
#include <cstdint>
#include <functional>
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

}  // namespace platform
