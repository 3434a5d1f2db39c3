#pragma once
// Collects the entry paths of one package and refuses a path that repeats an earlier one or
// that would need a file and a folder of the same name.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

class EntryPathChecker {
public:
    // Records `path` (already known to be a valid entry path), or says why it clashes.
    std::optional<std::string> add(std::string_view path);
    bool contains(std::string_view path) const;

private:
    std::unordered_set<std::string> files_;
    std::unordered_set<std::string> folders_;
};

}  // namespace platform
