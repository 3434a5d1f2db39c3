#pragma once
// JSON text parsed into a tree that remembers the line of every value, so that a message about
// scene data can point at the line a level designer has to fix. Keys keep their file order.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

class JsonDocument {
public:
    // Parses `text`. On a syntax error (or a duplicate key, or nesting too deep to be scene
    // data) returns false; error(), errorLine() and errorColumn() then say what and where.
    bool parse(std::string_view text);

    const Json& root() const { return root_; }
    // Line of a value of this document: for an object member the line of its key; 0 if unknown.
    int lineOf(const Json& value) const;

    const std::string& error() const { return error_; }
    int errorLine() const { return errorLine_; }
    int errorColumn() const { return errorColumn_; }

    static constexpr std::size_t kMaxDepth = 128;

private:
    void indexLines() const;

    Json root_;
    std::vector<int> lines_;  // one per value, in document order
    mutable std::unordered_map<const Json*, int> lineIndex_;
    mutable bool indexed_ = false;
    std::string error_;
    int errorLine_ = 0;
    int errorColumn_ = 0;
};

}  // namespace platform
