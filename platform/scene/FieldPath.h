#pragma once
// The name of a field as messages give it ("Probe.blow.damage", "Probe.points[2]"), built up
// while a file is read but turned into text only when a message needs it: a clean file of
// thousands of fields allocates no names. A path refers to its parent, so it lives on the stack
// of the reader that walks the value.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class FieldPath {
public:
    FieldPath(std::string_view name) : name_(name) {}
    FieldPath(const std::string& name) : name_(name) {}
    FieldPath(const char* name) : name_(name) {}
    FieldPath(const FieldPath& parent, std::string_view member) : parent_(&parent), name_(member) {}
    FieldPath(const FieldPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}

    std::string str() const;

private:
    const FieldPath* parent_ = nullptr;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

}  // namespace platform
